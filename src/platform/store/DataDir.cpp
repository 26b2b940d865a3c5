/*
 * Picks the folder for saved data from the environment, creates folders on demand and holds the
 * one chosen for the process. These parts do not call each other: defaultDataDir() only computes a
 * path, ensureDir() does the disk work, and g_dataDir changes only through setDataDir().
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace sw {

std::filesystem::path defaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "spinwood";
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, as an empty XDG_DATA_HOME does above.
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "spinwood";
    log::warning("Neither XDG_DATA_HOME nor HOME is set; saving data in ./spinwood-data");
    return std::filesystem::path("spinwood-data");
}

bool ensureDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    if (std::filesystem::exists(dir, ec)) {
        log::error("Cannot use " + dir.string() + " as a directory: a file is in the way");
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        log::error("Cannot create directory " + dir.string() + ": " +
                   (ec ? ec.message() : std::string("unknown error")));
        return false;
    }
    return true;
}

namespace {
// Empty until setDataDir() runs. dataDir() returns a reference to it, so a later change shows
// through references already handed out.
std::filesystem::path g_dataDir;
}

const std::filesystem::path& dataDir() { return g_dataDir; }
void setDataDir(std::filesystem::path dir) { g_dataDir = std::move(dir); }

}  // namespace sw
