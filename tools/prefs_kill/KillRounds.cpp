#include "KillRounds.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace sw::killtest {
namespace {

// Values go round a ring of keys, so the file stays small however long the test runs; value v
// lives in key "k<v % kRing>".
constexpr int64_t kRing = 256;

std::string keyOf(int64_t v) { return "k" + std::to_string(v % kRing); }

[[noreturn]] void child(const std::filesystem::path& dir, int64_t first, int ack) {
    auto store = openSqlitePrefs(dir);
    for (int64_t v = first;; ++v) {
        store->setInt(keyOf(v), int(v));
        if (write(ack, &v, sizeof v) != sizeof v) _exit(3);
    }
}

}  // namespace

Report run(const Options& opt) {
    Report r;
    log::setQuiet(true);
    std::error_code ec;
    std::filesystem::remove_all(opt.dir, ec);
    std::filesystem::create_directories(opt.dir, ec);
    std::mt19937 rng(opt.seed);
    std::uniform_int_distribution<int> delayUs(0, std::max(0, opt.maxDelayMs) * 1000);
    // The newest acknowledged value per key of the ring; -1 before any.
    std::array<int64_t, kRing> newest;
    newest.fill(-1);
    int64_t next = 0;
    auto problem = [&](const std::string& what) {
        ++r.lost;
        if (r.firstProblem.empty()) r.firstProblem = "after kill " + std::to_string(r.kills) + ": " + what;
    };
    for (int k = 0; k < opt.kills; ++k) {
        int fds[2];
        if (pipe(fds) != 0) {
            r.firstProblem = "cannot make a pipe";
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            r.firstProblem = "cannot fork";
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            child(opt.dir, next, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++r.kills;
        int64_t v = 0, last = next - 1;
        while (read(fds[0], &v, sizeof v) == sizeof v) {
            newest[size_t(v % kRing)] = v;
            last = v;
            ++r.acknowledged;
        }
        close(fds[0]);
        // The one write that may have landed without its report is the value after the last.
        next = last + 1;
        {
            auto store = openSqlitePrefs(opt.dir);
            for (int64_t i = 0; i < kRing; ++i) {
                if (newest[size_t(i)] < 0) continue;
                const std::string key = "k" + std::to_string(i);
                const int64_t got = store->hasKey(key) ? store->getInt(key, -1) : -1;
                const bool ok = got == newest[size_t(i)] || (got == next && got % kRing == i);
                if (!ok)
                    problem(key + " holds " + std::to_string(got) + ", expected " + std::to_string(newest[size_t(i)]));
            }
            // The unreported write may have landed: then it must stay, and the next child starts
            // after it.
            if (store->getInt(keyOf(next), -1) == next) {
                newest[size_t(next % kRing)] = next;
                ++next;
            }
        }
        for (auto& e : std::filesystem::directory_iterator(opt.dir, ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                ++r.damagedOpens;
                std::filesystem::remove(e.path(), ec);
            }
    }
    return r;
}

}  // namespace sw::killtest
