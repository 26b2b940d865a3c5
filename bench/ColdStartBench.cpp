// Cold start of the game binary: process start to the end of the first frame of "GameScene",
// headless, against process start to the exit of `spinwood --version`. SPINWOOD_BIN picks another
// binary (an older build to compare).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts the binary with these arguments, output discarded, and waits for it; false on a
// failed start or a non-zero exit.
bool runBinary(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const char* other = std::getenv("SPINWOOD_BIN");
    std::string bin = other ? other : SPINWOOD_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, bin.c_str(), &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (err != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void spawnEach(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (!runBinary(args)) {
            state.SkipWithError("the binary failed");
            return;
        }
}

void BM_VersionExit(benchmark::State& state) { spawnEach(state, {"--version"}); }
BENCHMARK(BM_VersionExit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// Saves in a folder of their own, made by the first start (not timed); the later starts open it.
void BM_GameSceneFirstFrame(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "spinwood-bench-cold-start").string();
    const std::vector<std::string> args = {"--headless", "--scene", "GameScene", "--frames", "1", "--data-dir", data};
    if (!runBinary(args)) {
        state.SkipWithError("the binary failed");
        return;
    }
    spawnEach(state, args);
}
BENCHMARK(BM_GameSceneFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
