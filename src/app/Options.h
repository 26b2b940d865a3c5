// Command-line options of the game binary.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/Modules.h"

namespace sw::app {

using Options = LaunchOptions;

// Parses argv; on a bad flag returns nullopt and sets `error`.
std::optional<Options> parse(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace sw::app
