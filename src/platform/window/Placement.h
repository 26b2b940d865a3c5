// Where the window opens: the place a player left it, read back from a small file in the data
// directory and fitted onto the displays there are now. No SDL here, so it is tested as is.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::window {

// A rectangle in screen points (desktop coordinates; y down, as the desktop counts).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct Display {
    Rect bounds;  // the whole display
    Rect usable;  // without panels and docks
};

// The windowed rectangle (kept while fullscreen, for coming back) and whether it was fullscreen.
struct Placement {
    Rect rect;
    bool fullscreen = false;
    bool operator==(const Placement&) const = default;
};

struct PlacementRules {
    int minW = 180, minH = 320;      // the window's minimum size in points
    float heightFraction = 0.85f;    // the default height, of the first display's usable height
    float aspect = 720.0f / 1280.0f; // the default shape: width over height of the canvas
};

// Portrait at the canvas aspect, as tall as the first display comfortably allows, centred on it.
Rect defaultRect(const std::vector<Display>& displays, const PlacementRules& rules);

// Where to open. No saved placement: the default. A saved one keeps its size (at least the
// minimum, shrunk to the display keeping its shape) and, when at least half of it lies on a
// display, its place moved just enough to be wholly on that display's usable area; otherwise (a
// display unplugged, a resolution lowered) it is centred on the first display. Fullscreen stays.
Placement placeWindow(const std::optional<Placement>& saved, const std::vector<Display>& displays,
                      const PlacementRules& rules);

// The file's text and back. A damaged or hostile text (not JSON, a field missing or of the wrong
// type, a size or place no desktop has) gives nothing, with the reason in `error`.
std::optional<Placement> parsePlacement(std::string_view text, std::string& error);
std::string placementText(const Placement& p);

// Reads the file: nothing (and `error` empty) when there is none yet; nothing with the reason in
// `error` when it cannot be used.
std::optional<Placement> loadPlacement(const std::filesystem::path& file, std::string& error);
// Writes a temporary file next to it and renames it over: a run killed mid-way leaves the old
// file whole. False with the reason in `error`.
bool savePlacement(const std::filesystem::path& file, const Placement& p, std::string& error);

}  // namespace sw::window
