// Latency of one saved preference write (the store as the game opens it, in a fresh folder),
// with its p50 and p99 over the run, side by side with the same write through SQLite in WAL mode
// with synchronous FULL (an fsync per commit), and a write to the in-memory store as the floor.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

template <class Write>
void timeWrites(benchmark::State& state, Write write) {
    std::vector<double> us;
    us.reserve(200000);
    int i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A handful of keys, as the game rewrites the same few (coins, level, settings).
        write(i % 2 ? "coins" : "SoundOn", i);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++i;
    }
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    auto q = [&](double f) { return us[std::min(us.size() - 1, size_t(f * double(us.size())))]; };
    state.counters["p50_us"] = q(0.5);
    state.counters["p99_us"] = q(0.99);
    state.counters["max_us"] = us.back();
}

void BM_PrefsWriteSqlite(benchmark::State& state) {
    sw::log::setQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / ("spinwood-bench-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        auto store = sw::openSqlitePrefs(dir);
        timeWrites(state, [&](const char* key, int v) { store->setInt(key, v); });
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWriteSqlite)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_PrefsWriteMemory(benchmark::State& state) {
    auto store = sw::makeMemoryPrefs();
    timeWrites(state, [&](const char* key, int v) { store->setInt(key, v); });
}
BENCHMARK(BM_PrefsWriteMemory)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// The same table and statement, committed with synchronous FULL.
void BM_SqliteWalFullBaseline(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("spinwood-bench-full-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    if (sqlite3_open((dir / "prefs.sqlite3").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE prefs (key TEXT PRIMARY KEY "
                         "NOT NULL, int_value INTEGER, string_value TEXT)", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, int_value, string_value) VALUES (?1, ?2, NULL)", -1,
                           &put, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot set up the baseline database");
    } else {
        timeWrites(state, [&](const char* key, int v) {
            sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int64(put, 2, v);
            sqlite3_step(put);
            sqlite3_reset(put);
        });
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteWalFullBaseline)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
