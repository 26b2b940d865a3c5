// Crash safety of the saved preferences: a child process writes numbered values through the
// store and reports each write once the call has returned; the parent kills it (SIGKILL) at a
// random moment, reopens the store and checks that every reported write is there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace sw::killtest {

struct Options {
    int kills = 1000;
    uint32_t seed = 1;
    int maxDelayMs = 40;   // each child is killed after 0..maxDelayMs milliseconds
    std::filesystem::path dir;  // the data folder (made fresh)
};

struct Report {
    int kills = 0;
    int64_t acknowledged = 0;   // writes whose call returned before the kill
    int64_t lost = 0;           // of those, missing or rolled back after the kill
    int damagedOpens = 0;       // reopens that found the file damaged (and moved it aside)
    std::string firstProblem;
};

Report run(const Options& opt);

}  // namespace sw::killtest
