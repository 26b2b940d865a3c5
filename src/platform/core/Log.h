// The game's log: information, warning and error lines to stderr, a file, and test captures.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::log {

enum class Level { Info, Warning, Error };

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(Level level, std::string_view line);

// Also append every line to this file (the data directory's log); empty path stops it.
void setFile(const std::filesystem::path& path);
// Silence stderr (tests and benchmarks); captures and the file still receive lines.
void setQuiet(bool quiet);

using Sink = std::function<void(Level, std::string_view)>;
// Adds a listener; returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);

// Collects every line written while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool contains(std::string_view text) const;
    bool contains(Level level, std::string_view text) const;
    int count(std::string_view text) const;
    const std::vector<std::pair<Level, std::string>>& lines() const { return lines_; }

private:
    int id_;
    std::vector<std::pair<Level, std::string>> lines_;
};

}  // namespace sw::log
