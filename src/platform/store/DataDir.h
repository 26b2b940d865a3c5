// Where the game keeps its saved data on this machine.
#pragma once
#include <filesystem>

namespace sw {

// $XDG_DATA_HOME/spinwood, or ~/.local/share/spinwood when that is unset or relative.
std::filesystem::path defaultDataDir();
// Creates the directory (and its parents) when missing; false and an error line on failure.
bool ensureDir(const std::filesystem::path& dir);
// The data directory of this run (set by the binary); empty when saves are kept in memory.
const std::filesystem::path& dataDir();
void setDataDir(std::filesystem::path dir);

}  // namespace sw
