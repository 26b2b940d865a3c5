// Kills a writing child process again and again and checks that no acknowledged preference write
// is lost:  prefs_kill [--kills N] [--seed N] [--max-delay-ms N] [--dir DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "KillRounds.h"

// Parses the options, hands them to the kill rounds, and turns the report into a summary line and
// an exit code. The data folder is emptied when the rounds begin, even one given with --dir, and
// afterwards only the default temporary folder is deleted. Exit code 2 means bad usage, 1 a failed
// or incomplete run.
int main(int argc, char** argv) {
    sw::killtest::Options opt;
    // The process id keeps two simultaneous runs out of each other's folder.
    opt.dir = std::filesystem::temp_directory_path() / ("spinwood-prefs-kill-" + std::to_string(getpid()));
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Null for the last argument, so an option without its value falls through to the usage
        // message.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--kills" && v) opt.kills = std::atoi(argv[++i]);
        else if (a == "--seed" && v) opt.seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--max-delay-ms" && v) opt.maxDelayMs = std::atoi(argv[++i]);
        else if (a == "--dir" && v) { opt.dir = argv[++i]; keep = true; }
        else {
            std::fprintf(stderr, "usage: prefs_kill [--kills N] [--seed N] [--max-delay-ms N] [--dir DIR]\n");
            return 2;
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    const sw::killtest::Report r = sw::killtest::run(opt);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("kills %d, acknowledged writes %lld, lost %lld, damaged reopens %d, %.1f s\n", r.kills,
                (long long)r.acknowledged, (long long)r.lost, r.damagedOpens, s);
    if (!r.firstProblem.empty()) std::printf("first problem: %s\n", r.firstProblem.c_str());
    if (!keep) {
        std::error_code ec;
        std::filesystem::remove_all(opt.dir, ec);
    }
    // The count of kills matters too: if a pipe or fork fails, the rounds stop early with nothing
    // lost.
    return r.lost == 0 && r.damagedOpens == 0 && r.kills == opt.kills ? 0 : 1;
}
