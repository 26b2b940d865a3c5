#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace sw::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    const std::string text = std::string("assertion failed: ") + condition + " (" + message + ") at " + file + ":" +
                             std::to_string(line);
    // Straight to stderr as well: a quiet log (tests) must not hide why the program stopped.
    std::fprintf(stderr, "%s\n", text.c_str());
    log::error(text);
    std::abort();
}

}  // namespace sw::detail
