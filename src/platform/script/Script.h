// A replay script (`--script FILE`): timed taps, clicks on controls by path and keys, parsed and checked.
//
// A script is a JSON array of steps, or JSON lines (one step object per line; blank lines and lines
// starting with "#" or "//" are skipped). Each step has at most one time and one action:
//   "at": S        seconds of unscaled game time since start (must not go back in time)
//   "after": S     seconds after the previous step's time
//   (neither)      the previous step's time
//   "wait": S      no action: moves the time of the next steps on by S (takes no "at"/"after")
//   "tap": [x, y]  a press and a release at a screen point (design pixels, origin bottom left, y up)
//   "press"/"move"/"release": [x, y]   one pointer event (drags)
//   "click": "Canvas/Menu/Play"        a tap at the centre of the control at that object path
//   "key": "Escape"                    a press and a release of a key (names of input/Keys.h);
//                                      with "down": true only the press, "up": true only the release
// Example: [{"at": 1.5, "tap": [360, 400]}, {"wait": 0.5}, {"click": "Canvas/Play"},
//           {"after": 0.5, "key": "Escape", "up": true}]
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace sw::script {

enum class Action { Wait, Tap, Press, Move, Release, Click, Key };
// A key step's motion: a whole keystroke (down and up seen in one frame), or one half of it.
enum class KeyMotion { Stroke, Down, Up };

struct Step {
    int number = 0;     // 1-based, for messages
    int line = 0;       // of the file, for JSON lines; 0 for an array
    double at = 0;      // seconds of unscaled game time since start
    Action action = Action::Wait;
    Vec2 point;         // tap, press, move, release: design pixels
    std::string path;   // click
    input::Key key = input::Key::Space;
    KeyMotion motion = KeyMotion::Stroke;
};

struct Script {
    std::string name;   // the file, for messages
    std::vector<Step> steps;
};

// Parses script text; on a fault returns nullopt with `error` naming `name` and the step
// ("s.json: step 3 (line 4): unknown key \"tapp\"").
std::optional<Script> parse(std::string_view text, const std::string& name, std::string& error);
// A recorded hour of play is well under a megabyte.
constexpr std::uintmax_t kMaxScriptBytes = 8u << 20;

// Reads and parses a script file; a missing or unreadable file, one that is not a regular file
// (a FIFO, a device) or one larger than kMaxScriptBytes is an error too.
std::optional<Script> load(const std::filesystem::path& file, std::string& error);

// "step 3" or "step 3 (line 4)", the way messages name a step.
std::string describe(const Step& s);

}  // namespace sw::script
