// Window start: process start to the first frame on the screen (SDL_RenderPresent, seen through
// a preloaded probe), with the sound card missing (the machine's own audio, which fails without
// a card), with SDL's dummy audio driver and with that driver taking a second to open, against
// `spinwood --version` in the same run, and a bare SDL program's first present (window, renderer,
// one clear) with SDL's pick of renderer and with its software one, which tell apart what the
// graphics stack costs and what the game adds.
// Needs a display (run under xvfb-run); SPINWOOD_BIN picks another binary to compare.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string binary() {
    const char* b = std::getenv("SPINWOOD_BIN");
    return b ? b : SPINWOOD_BIN;
}

// Seconds from spawn to the probe's byte (or to exit when `waitExit`); negative on failure.
double startOnce(const std::string& bin, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 bool waitExit) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& e : extraEnv) env.push_back(e);
    env.push_back("SPINWOOD_PRESENT_FD=" + std::to_string(fds[1]));
    env.push_back(std::string("LD_PRELOAD=") + PROBE_LIB);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = bin;
    std::vector<std::string> copy = args;
    argv.push_back(path.data());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&io, fds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, path.c_str(), &io, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&io);
    close(fds[1]);
    double seconds = -1;
    if (err == 0) {
        if (waitExit) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        } else {
            pollfd p{fds[0], POLLIN, 0};
            char c;
            if (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    close(fds[0]);
    return seconds;
}

void timeStarts(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env,
                bool waitExit, const std::string& bin = binary()) {
    if (!waitExit && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string data = (std::filesystem::temp_directory_path() / "spinwood-bench-window-start").string();
    std::vector<std::string> full = args;
    if (!waitExit) full.insert(full.end(), {"--data-dir", data});
    for (auto _ : state) {
        const double s = startOnce(bin, full, env, waitExit);
        if (s < 0) {
            state.SkipWithError("the binary failed or showed nothing");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_VersionExit(benchmark::State& state) { timeStarts(state, {"--version"}, {}, true); }
BENCHMARK(BM_VersionExit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowFirstPresentNoSoundCard(benchmark::State& state) { timeStarts(state, {}, {}, false); }
BENCHMARK(BM_WindowFirstPresentNoSoundCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowFirstPresentDummyAudio(benchmark::State& state) {
    timeStarts(state, {}, {"SDL_AUDIODRIVER=dummy"}, false);
}
BENCHMARK(BM_WindowFirstPresentDummyAudio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowFirstPresentSlowAudio(benchmark::State& state) {
    timeStarts(state, {}, {"SDL_AUDIODRIVER=dummy", "SPINWOOD_SLOW_AUDIO_MS=1000"}, false);
}
BENCHMARK(BM_WindowFirstPresentSlowAudio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_BareSdlFirstPresent(benchmark::State& state) { timeStarts(state, {}, {}, false, BARE_BIN); }
BENCHMARK(BM_BareSdlFirstPresent)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_BareSdlFirstPresentSoftware(benchmark::State& state) {
    timeStarts(state, {}, {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}, false, BARE_BIN);
}
BENCHMARK(BM_BareSdlFirstPresentSoftware)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowFirstPresentSoftware(benchmark::State& state) {
    timeStarts(state, {}, {"SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}, false);
}
BENCHMARK(BM_WindowFirstPresentSoftware)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
