// The store keeps every write whose call returned, however the process dies: a short run of the
// kill test (tools/prefs_kill runs it a thousand times and more).
#include <gtest/gtest.h>

#include <unistd.h>

#include "KillRounds.h"

namespace sw {
namespace {

TEST(PrefsKill, NoAcknowledgedWriteIsLostWhenTheWriterIsKilled) {
    killtest::Options opt;
    opt.kills = 40;
    opt.seed = 7;
    opt.maxDelayMs = 40;
    opt.dir = std::filesystem::temp_directory_path() / ("sw_store_kill_" + std::to_string(getpid()));
    const killtest::Report r = killtest::run(opt);
    std::error_code ec;
    std::filesystem::remove_all(opt.dir, ec);
    EXPECT_EQ(r.kills, opt.kills);
    // Kills land while the store opens too; how many writes get in depends on the machine.
    EXPECT_GT(r.acknowledged, 0);
    EXPECT_EQ(r.lost, 0) << r.firstProblem;
    EXPECT_EQ(r.damagedOpens, 0);
}

}  // namespace
}  // namespace sw
