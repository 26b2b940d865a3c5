// Writes the input of a run as a replay script (`--record FILE`): every key that went down or up
// and every pointer press, drag and release, at the unscaled game time of the frame that applied
// it, in the JSON-lines form of Script.h, under a header naming the seed and the replay command.
//
// Times are written to the microsecond, so a replay with the same seed and frame rate plays each
// step in the very frame it was recorded in. A key pressed and released in one frame is one
// keystroke, a press and release at one point in one frame one tap. Pointer events off the
// 720 x 1280 canvas (the window's letterbox bars) are kept on its edge; a press that starts off
// it is left out with its drag, as it reached no control. Each line is flushed as it is written,
// so a run that dies still leaves its input up to that moment.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "platform/input/Input.h"

namespace sw::script {

class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Opens (replaces) the file and writes the header lines (each gets a "# " in front); false when
    // it cannot be written.
    bool open(const std::string& path, const std::string& header);
    // One applied input event at `time` seconds of unscaled game time.
    void record(const input::AppliedEvent& e, double time);
    // The frame's input is all applied: a step held back to pair it up is written now.
    void endFrame() { flush(); }
    // Writes what is pending and closes the file.
    void close();
    int stepsWritten() const { return written_; }

private:
    struct Pending {
        std::string text;   // the step's action, without its time
        double time = 0;
        bool keyDown = false;
        input::Key key = input::Key::Space;
        bool press = false;
        Vec2 point;
    };
    void write(const std::string& action, double time);
    void flush();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::optional<Pending> pending_;
    bool skipDrag_ = false;
    int written_ = 0;
};

}  // namespace sw::script
