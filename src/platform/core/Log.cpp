/*
 * Sends each log line to stderr, an optional file and the registered sinks, all held in one
 * mutex-guarded state. The level helpers funnel into write, which repairs invalid UTF-8 first so
 * every output gets the same text. Capture is a sink tied to an object's lifetime that stores
 * lines for searching.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/JsonText.h"

namespace sw::log {
namespace {

struct State {
    std::mutex mutex;
    bool quiet = false;
    std::ofstream file;
    int nextId = 1;
    std::map<int, Sink> sinks;
};

State& state() {
    static State s;
    return s;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Info: return "[info] ";
        case Level::Warning: return "[warning] ";
        case Level::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void write(Level level, std::string_view raw) {
    // Lines quote saved and authored text, which may hold any bytes.
    std::string checked;
    std::string_view line = raw;
    if (!text::isValidUtf8(raw)) {
        // The view points into this string, which is declared outside the block to live until the
        // last sink has run.
        checked = text::validUtf8(raw);
        line = checked;
    }
    State& s = state();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.quiet) {
            std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
        }
        if (s.file.is_open()) {
            s.file << prefix(level) << line << '\n';
            s.file.flush();
        }
        // Copied under the lock but called after it is released: the mutex is not recursive, so a
        // sink that logs or adds or removes sinks would otherwise deadlock.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, line);
}

void info(std::string_view line) { write(Level::Info, line); }
void warning(std::string_view line) { write(Level::Warning, line); }
void error(std::string_view line) { write(Level::Error, line); }

void setFile(const std::filesystem::path& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void setQuiet(bool quiet) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

Capture::Capture() {
    // The sink holds this object's address, and the line is copied because the view may not
    // outlast the call.
    id_ = addSink([this](Level level, std::string_view line) { lines_.emplace_back(level, std::string(line)); });
}

Capture::~Capture() { removeSink(id_); }

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

bool Capture::contains(Level level, std::string_view text) const {
    for (auto& [l, line] : lines_)
        if (l == level && line.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: "a" in the single line "a a" gives 1.
int Capture::count(std::string_view text) const {
    int n = 0;
    for (auto& [l, line] : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace sw::log
