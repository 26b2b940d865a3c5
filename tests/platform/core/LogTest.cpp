/*
 * Checks that log lines reach the captures in memory and the log file with their level, while
 * quiet mode is on. Captures nest, and a line goes to the outer one as well as the inner. Quiet
 * mode and the log file are shared by the process, so the tests put them back at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/Log.h"

using namespace sw;

namespace {

TEST(Log, CaptureSeesLinesWithTheirLevelWhileItLives) {
    log::setQuiet(true);
    {
        log::Capture outer;
        log::info("Current Level3");
        {
            log::Capture inner;
            log::warning("Random apple: 0.25");
            log::error("Game  Over from Knife");
            EXPECT_EQ(inner.lines().size(), 2u);
            EXPECT_TRUE(inner.contains(log::Level::Error, "Game  Over"));
            EXPECT_FALSE(inner.contains(log::Level::Info, "Game  Over"));
            EXPECT_FALSE(inner.contains("Current Level"));
        }
        log::info("Current Level4");
        // The two lines logged under the inner capture reached this one too: 1 + 2 + 1 = 4.
        EXPECT_EQ(outer.lines().size(), 4u);
        EXPECT_EQ(outer.count("Current Level"), 2);
        EXPECT_EQ(outer.lines()[1].first, log::Level::Warning);
        EXPECT_EQ(outer.lines()[1].second, "Random apple: 0.25");
    }
    log::setQuiet(false);
}

TEST(Log, FileReceivesPrefixedLines) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("sw_log_" + std::to_string(::getpid()) + ".txt");
    // A leftover file could add its old lines to the exact comparison below.
    fs::remove(file);
    log::setQuiet(true);
    log::setFile(file);
    log::info("one");
    log::error("two");
    log::warning("saved \xff\xfe text");
    // An empty path ends logging to the file, so the next line must be missing from it.
    log::setFile({});
    log::info("not written");
    log::setQuiet(false);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Bytes that are not UTF-8 arrive replaced, one U+FFFD each.
    EXPECT_EQ(text.str(), "[info] one\n[error] two\n[warning] saved \xEF\xBF\xBD\xEF\xBF\xBD text\n");
    fs::remove(file);
}

}  // namespace
