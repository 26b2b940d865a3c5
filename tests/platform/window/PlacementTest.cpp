// Where the window opens: a saved placement fitted onto the displays of this run, damaged
// files falling back to the default place, and a save that never leaves a broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/window/Placement.h"

using namespace sw::window;

namespace {

// A 1280x1024 display with a 24-point panel along its bottom, and a 1920x1080 one to its right.
const Display kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 1000}};
const Display kRight{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}};
const std::vector<Display> kOne{kLeft};
const std::vector<Display> kTwo{kLeft, kRight};

std::string saved(int x, int y, int w, int h, bool fullscreen = false) {
    return placementText({{x, y, w, h}, fullscreen});
}

TEST(Placement, ASavedPlaceIsFittedOntoTheDisplaysThereAreNow) {
    // The default: 85% of the usable height at the canvas aspect, centred on the first display.
    const Rect def{401, 75, 478, 850};
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: never saved
        std::vector<Display> displays;
        Placement expected;
    };
    const Case cases[] = {
        {"never saved", std::nullopt, kTwo, {def, false}},
        {"on screen", saved(100, 50, 400, 700), kOne, {{100, 50, 400, 700}, false}},
        {"on the second display", saved(1500, 100, 600, 900), kTwo, {{1500, 100, 600, 900}, false}},
        {"fullscreen", saved(100, 50, 400, 700, true), kOne, {{100, 50, 400, 700}, true}},
        // 70% on the display: moved just enough to be wholly on it.
        {"partly off the side", saved(1000, 50, 400, 700), kOne, {{880, 50, 400, 700}, false}},
        {"behind the panel", saved(100, 500, 400, 700), kOne, {{100, 300, 400, 700}, false}},
        // 45% on it: not where the player left it any more.
        {"mostly off", saved(1100, 50, 400, 700), kOne, {{440, 150, 400, 700}, false}},
        {"fully off", saved(-3000, -3000, 400, 700), kTwo, {{440, 150, 400, 700}, false}},
        {"its display unplugged", saved(1500, 100, 600, 900, true), kOne, {{340, 50, 600, 900}, true}},
        // A resolution lowered under it: shrunk to the usable height, keeping its shape.
        {"taller than the display", saved(100, 100, 900, 1600), kOne, {{100, 0, 563, 1000}, false}},
        {"tiny", saved(10, 10, 5, 5), kOne, {{10, 10, 180, 320}, false}},
        {"huge", saved(0, 0, 60000, 60000), kTwo, {{140, 0, 1000, 1000}, false}},
        {"no display reported", saved(100, 50, 400, 700), {}, {{160, 290, 400, 700}, false}},
    };
    for (const Case& c : cases) {
        std::optional<Placement> p;
        if (c.file) {
            std::string error;
            p = parsePlacement(*c.file, error);
            ASSERT_TRUE(p) << c.name << ": " << error;
        }
        EXPECT_EQ(placeWindow(p, c.displays, PlacementRules{}), c.expected) << c.name;
    }
}

TEST(Placement, ADamagedOrHostileFileIsRefusedWithAReason) {
    const char* texts[] = {
        "",
        "not json",
        "[1, 2, 3]",
        R"({"x": 1, "y": 2, "w": 400, "fullscreen": false})",
        R"({"x": "1", "y": 2, "w": 400, "h": 700, "fullscreen": false})",
        R"({"x": 1, "y": 2, "w": 400.5, "h": 700, "fullscreen": false})",
        R"({"x": 1, "y": 2, "w": 0, "h": 700, "fullscreen": false})",
        R"({"x": 1, "y": 2, "w": -400, "h": 700, "fullscreen": false})",
        R"({"x": 1, "y": 2, "w": 4294967696, "h": 700, "fullscreen": false})",
        R"({"x": -9223372036854775807, "y": 2, "w": 400, "h": 700, "fullscreen": false})",
        R"({"x": 18446744073709551615, "y": 2, "w": 400, "h": 700, "fullscreen": false})",
        R"({"x": 1, "y": 2, "w": 400, "h": 700, "fullscreen": "yes"})",
        "{\"x\": 1, \"y\": 2, \"w\": 400, \"h\": 700, \"fullscreen\": false, \"\xff\": 1}",
    };
    for (const char* t : texts) {
        std::string error;
        EXPECT_FALSE(parsePlacement(t, error)) << t;
        EXPECT_FALSE(error.empty()) << t;
    }
    std::string deep(5000, '['), error;
    EXPECT_FALSE(parsePlacement(deep + std::string(5000, ']'), error));
    EXPECT_FALSE(error.empty());
}

struct PlacementFile : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("spinwood-placement-" + std::to_string(::getpid()));
    std::filesystem::path file = dir / "window.json";
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PlacementFile, WhatIsSavedComesBackAndNothingElseIsLeftBehind) {
    std::string error;
    EXPECT_FALSE(loadPlacement(file, error));
    EXPECT_EQ(error, "") << "no file yet is not an error";
    const Placement p{{-200, 40, 333, 777}, true};
    ASSERT_TRUE(savePlacement(file, p, error)) << error;
    EXPECT_EQ(loadPlacement(file, error), p) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "window.json.tmp"));
}

TEST_F(PlacementFile, AFailedSaveLeavesTheOldFileWhole) {
    std::string error;
    const Placement p{{10, 20, 300, 600}, false};
    ASSERT_TRUE(savePlacement(file, p, error)) << error;
    // The temporary file cannot be made: the save fails, and the old file still reads.
    std::filesystem::create_directory(dir / "window.json.tmp");
    EXPECT_FALSE(savePlacement(file, {{0, 0, 500, 900}, true}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(loadPlacement(file, error), p) << error;
}

TEST_F(PlacementFile, AFileThatIsNoPlacementIsRefused) {
    std::string error;
    std::filesystem::create_directory(file);
    EXPECT_FALSE(loadPlacement(file, error));
    EXPECT_FALSE(error.empty()) << "a folder in its place";
    std::filesystem::remove(file);
    std::ofstream(file) << std::string(1 << 20, ' ') << saved(1, 2, 300, 600);
    EXPECT_FALSE(loadPlacement(file, error));
    EXPECT_FALSE(error.empty()) << "far larger than any placement";
}

}  // namespace
