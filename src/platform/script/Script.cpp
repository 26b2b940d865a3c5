/*
 * Turns replay-script text into a checked list of steps with absolute times. A script file's text
 * goes through parse, which takes it either as one JSON array or line by line and hands each JSON
 * value to readStep. The running time `cursor` lives in parse and passes from step to step, so
 * steps must be read in file order. A bad step throws a Fault, which parse catches and turns into
 * the error text; the first fault ends the parse and no partial script is returned.
 */
#include "platform/script/Script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/input/Input.h"

namespace sw::script {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kTimeKeys[] = {"at", "after"};
// A name added here also needs its own branch in readStep, whose last `else` takes whatever is
// left as a key step, and a place in kKnownKeys, which is written out by hand.
constexpr std::string_view kActionKeys[] = {"wait", "tap", "press", "move", "release", "click", "key"};
constexpr std::string_view kKeyFlags[] = {"down", "up"};
constexpr const char* kKnownKeys = "at, after, wait, tap, press, move, release, click, key, down, up";

template <size_t N>
bool among(const std::string_view (&names)[N], std::string_view k) {
    return std::find(std::begin(names), std::end(names), k) != std::end(names);
}

// A step's fault, filled in with the reason; the caller adds the file and the step.
struct Fault {
    std::string reason;
};

// The type test comes first because get<double> on a non-number throws the JSON library's own
// exception, which parse does not catch.
double seconds(const Json& j, std::string_view key) {
    const Json& v = j.at(std::string(key));
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
        throw Fault{"\"" + std::string(key) + "\" must be a number of seconds, 0 or more, not " + text::excerpt(v)};
    return v.get<double>();
}

Vec2 screenPoint(const Json& v, std::string_view key) {
    auto bad = [&](const std::string& why) { return Fault{"\"" + std::string(key) + "\" " + why + ", not " + text::excerpt(v)}; };
    // The size is tested before v[0] and v[1] are touched, since indexing a const array past its
    // end is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw bad("must be a screen point [x, y]");
    double x = v[0].get<double>(), y = v[1].get<double>();
    // The edges count as on the screen, so [0, 0] and [720, 1280] both pass. The size in the
    // message is fixed text and has to follow the design constants.
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x > input::kDesignWidth || y > input::kDesignHeight)
        throw bad("must lie on the 720 x 1280 screen");
    return {float(x), float(y)};
}

// A missing flag reads as false, the same as one written out as false.
bool flag(const Json& j, std::string_view key) {
    auto it = j.find(std::string(key));
    if (it == j.end()) return false;
    if (!it->is_boolean()) throw Fault{"\"" + std::string(key) + "\" must be true or false, not " + text::excerpt(*it)};
    return it->get<bool>();
}

// Reads one step object; `cursor` is the previous step's time and becomes this one's.
void readStep(const Json& j, double& cursor, Step& s) {
    if (!j.is_object()) throw Fault{"a step must be an object, not " + text::excerpt(j)};
    std::string timeKey, actionKey;
    // Sorts the keys into one time, one action and the key flags before any value is read, so a
    // misspelt key is reported rather than ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (among(kTimeKeys, k)) {
            if (!timeKey.empty()) throw Fault{"\"at\" and \"after\" together: give one time"};
            timeKey = k;
        } else if (among(kActionKeys, k)) {
            if (!actionKey.empty()) throw Fault{"\"" + actionKey + "\" and \"" + k + "\" together: one action a step"};
            actionKey = k;
        } else if (!among(kKeyFlags, k)) {
            throw Fault{"unknown key \"" + k + "\" (known: " + kKnownKeys + ")"};
        }
    }
    if (actionKey.empty()) throw Fault{"no action (wait, tap, press, move, release, click or key)"};
    // Tests presence, not value: a tap with "down": false is refused too.
    if (actionKey != "key" && (j.contains("down") || j.contains("up")))
        throw Fault{"\"down\" and \"up\" belong to a \"key\" step"};

    if (timeKey == "at") {
        double at = seconds(j, "at");
        // The small tolerance absorbs rounding in summed times: after steps of 0.1 and 0.2 the
        // cursor is 0.30000000000000004, and "at": 0.3 must still be accepted.
        if (at + 1e-9 < cursor) {
            std::ostringstream why;
            why << "\"at\": " << at << " is before the previous step's time (" << cursor << " s)";
            throw Fault{why.str()};
        }
        cursor = at;
    } else if (timeKey == "after") {
        cursor += seconds(j, "after");
    }
    // With no time key the cursor is unchanged, so the step shares the previous step's time.
    s.at = cursor;

    const Json& v = j.at(actionKey);
    if (actionKey == "wait") {
        if (!timeKey.empty()) throw Fault{"\"wait\" takes no \"" + timeKey + "\": it is a time of its own"};
        s.action = Action::Wait;
        cursor += seconds(j, "wait");
        // A wait is stamped with its end. With the cursor at 1.5, "wait": 0.5 gives this step 2.0,
        // and a next step without a time key is at 2.0 as well.
        s.at = cursor;
    } else if (actionKey == "tap" || actionKey == "press" || actionKey == "move" || actionKey == "release") {
        s.action = actionKey == "tap" ? Action::Tap : actionKey == "press" ? Action::Press
                 : actionKey == "move" ? Action::Move : Action::Release;
        s.point = screenPoint(v, actionKey);
    } else if (actionKey == "click") {
        if (!v.is_string() || v.get<std::string>().empty())
            throw Fault{"\"click\" must be a control's object path such as \"Canvas/Menu/Play\", not " + text::excerpt(v)};
        s.action = Action::Click;
        s.path = v.get<std::string>();
    } else {
        if (!v.is_string()) throw Fault{"\"key\" must be a key name such as \"Escape\", not " + text::excerpt(v)};
        auto key = input::keyFromName(v.get<std::string>());
        if (!key) throw Fault{"unknown key name " + text::excerpt(v) + " (Space, Enter, Escape, Left, A..Z, 0..9, F1..F12, ...)"};
        bool down = flag(j, "down"), up = flag(j, "up");
        if (down && up) throw Fault{"\"down\" and \"up\" together: leave both out for a whole keystroke"};
        s.action = Action::Key;
        s.key = *key;
        // Both flags set was refused above, so neither one means a whole keystroke.
        s.motion = down ? KeyMotion::Down : up ? KeyMotion::Up : KeyMotion::Stroke;
    }
}

bool skippedLine(std::string_view line) {
    // "\r" counts as blank, so an empty line in a file with CRLF endings is skipped too.
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return true;
    line.remove_prefix(first);
    return line.starts_with("#") || line.starts_with("//");
}

}  // namespace

std::string describe(const Step& s) {
    std::string d = "step " + std::to_string(s.number);
    if (s.line > 0) d += " (line " + std::to_string(s.line) + ")";
    return d;
}

std::optional<Script> parse(std::string_view text, const std::string& name, std::string& error) {
    Script script;
    script.name = name;
    double cursor = 0;
    auto add = [&](const Json& j, int line) {
        Step s;
        s.number = int(script.steps.size()) + 1;
        s.line = line;
        try {
            readStep(j, cursor, s);
        } catch (const Fault& f) {
            error = name + ": " + describe(s) + ": " + f.reason;
            return false;
        }
        script.steps.push_back(std::move(s));
        return true;
    };

    size_t first = text.find_first_not_of(" \t\r\n");
    // Only the first non-blank character picks the form. Text that opens with a comment line is
    // read line by line, even if an array follows.
    if (first != std::string_view::npos && text[first] == '[') {
        std::string why;
        Json doc = text::parseJson(text, why);
        if (doc.is_discarded()) {
            error = name + ": " + why + " (a script is an array of steps, or one step object a line)";
            return std::nullopt;
        }
        for (const Json& j : doc)
            if (!add(j, 0)) return std::nullopt;
    } else {
        int lineNo = 0;
        size_t pos = 0;
        // `<=` lets an empty text or the empty piece after a final newline through once as a blank
        // line; pos then becomes size + 1 and the loop ends.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            ++lineNo;
            pos = end + 1;
            if (skippedLine(line)) continue;
            std::string why;
            Json j = text::parseJson(line, why, false);
            if (j.is_discarded()) {
                // This fault arises before a Step exists, so the message builds by hand the same
                // wording describe gives. Cutting at 80 bytes can split a multi-byte character,
                // hence validUtf8.
                error = name + ": step " + std::to_string(script.steps.size() + 1) + " (line " + std::to_string(lineNo) +
                        "): " + why + ": " + text::validUtf8(line.substr(0, 80));
                return std::nullopt;
            }
            if (!add(j, lineNo)) return std::nullopt;
        }
    }
    // An empty array, an empty file and one holding only comments all end here as errors.
    if (script.steps.empty()) {
        error = name + ": no steps";
        return std::nullopt;
    }
    return script;
}

std::optional<Script> load(const std::filesystem::path& file, std::string& error) {
    std::string content, why;
    if (!text::readFile(file, content, why, kMaxScriptBytes)) {
        error = file.string() + ": cannot read the script file (" + why + ")";
        return std::nullopt;
    }
    // The path serves as the script's name, so each parse message starts with the file.
    return parse(content, file.string(), error);
}

}  // namespace sw::script
