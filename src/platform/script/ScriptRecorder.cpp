/*
 * Turns applied input events into JSON lines, holding back at most one press in pending_ until it
 * is known whether its release follows in the same frame. record() either merges the two into one
 * keystroke or tap, or has flush() write the held press first, so the lines keep the order of the
 * events. endFrame() and close() flush as well, and every step goes through write(), which also
 * counts it.
 */
#include "platform/script/ScriptRecorder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/core/Log.h"

namespace sw::script {
namespace {

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    std::string s = b;
    // Trailing zeros say nothing: 2.500000 -> 2.5, 3.000000 -> 3.
    s.erase(s.find_last_not_of('0') + 1);
    // The decimal point stops the erase, so 100.000000 becomes "100." and then "100", with its own
    // zeros kept.
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string point(Vec2 p) { return "[" + number(p.x) + ", " + number(p.y) + "]"; }

// Both edges count as on the canvas, the same range ontoCanvas() clamps to.
bool onCanvas(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= input::kDesignWidth && p.y <= input::kDesignHeight; }

Vec2 ontoCanvas(Vec2 p) {
    return {std::clamp(p.x, 0.0f, input::kDesignWidth), std::clamp(p.y, 0.0f, input::kDesignHeight)};
}

std::string keyText(input::Key k) { return "\"key\": \"" + std::string(input::keyName(k)) + "\""; }

}  // namespace

ScriptRecorder::~ScriptRecorder() { close(); }

bool ScriptRecorder::open(const std::string& path, const std::string& header) {
    // Ends an earlier recording first, so its held step still goes to its own file and count.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        log::error("Cannot write the recording to " + path);
        return false;
    }
    path_ = path;
    written_ = 0;
    skipDrag_ = false;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) std::fprintf(file_, "# %s\n", line.c_str());
    std::fflush(file_);
    return true;
}

void ScriptRecorder::write(const std::string& action, double time) {
    if (!file_) return;
    std::fprintf(file_, "{\"at\": %s, %s}\n", number(time).c_str(), action.c_str());
    std::fflush(file_);
    ++written_;
}

void ScriptRecorder::flush() {
    if (!pending_) return;
    write(pending_->text, pending_->time);
    pending_.reset();
}

void ScriptRecorder::record(const input::AppliedEvent& e, double time) {
    using input::PointerPhase;
    if (!file_) return;
    if (e.isKey) {
        // A release right after its own press, in the same frame: one keystroke.
        if (!e.down && pending_ && pending_->keyDown && pending_->key == e.key && pending_->time == time) {
            // The held press is dropped unwritten; one line without "down" or "up" stands for both
            // halves.
            pending_.reset();
            write(keyText(e.key), time);
            return;
        }
        flush();
        if (e.down) pending_ = Pending{keyText(e.key) + ", \"down\": true", time, true, e.key, false, {}};
        else write(keyText(e.key) + ", \"up\": true", time);
        return;
    }
    const Vec2 p = e.pointer.position;
    switch (e.pointer.phase) {
        case PointerPhase::Down:
            flush();
            // Holds for the whole drag: moves and the release are ignored until Up clears it.
            skipDrag_ = !onCanvas(p);
            if (!skipDrag_) pending_ = Pending{"\"press\": " + point(p), time, false, input::Key::Space, true, p};
            break;
        case PointerPhase::Move:
            // Hover moves of a mouse reach no control; only drags matter.
            if (skipDrag_ || !input::pointerHeld()) break;
            // The held press goes out before the move, so a later release finds nothing pending
            // and becomes "release", not "tap".
            flush();
            write("\"move\": " + point(ontoCanvas(p)), time);
            break;
        case PointerPhase::Up:
            if (skipDrag_) {
                skipDrag_ = false;
                break;
            }
            if (pending_ && pending_->press && pending_->time == time && pending_->point == p) {
                pending_.reset();
                write("\"tap\": " + point(p), time);
                break;
            }
            flush();
            write("\"release\": " + point(ontoCanvas(p)), time);
            break;
    }
}

void ScriptRecorder::close() {
    if (!file_) return;
    // Needs the file still open, as write() does nothing without one.
    flush();
    std::fclose(file_);
    file_ = nullptr;
    log::info("Recorded " + std::to_string(written_) + " input steps to " + path_);
}

}  // namespace sw::script
