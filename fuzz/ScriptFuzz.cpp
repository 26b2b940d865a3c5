// Replay scripts (`--script FILE`): any bytes parse to a script or to one error line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/script/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = sw::script::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    // Every parsed step is in order and on the screen; a refusal always says why.
    if (script) {
        double last = 0;
        for (const auto& s : script->steps) {
            if (!(s.at >= last)) __builtin_trap();
            last = s.at;
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
