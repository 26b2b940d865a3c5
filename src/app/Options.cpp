/*
 * Turns the command line into an options record and holds the help text. The arguments are read
 * once from left to right, and a flag that takes a value moves the loop's index past it. The first
 * bad flag or value ends the parse with nullopt and a reason in the error text, so the caller
 * never sees a half-filled record. A flag given twice keeps its last value.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

#include "platform/ads/AdSettings.h"

namespace sw::app {

// The adjacent literals join into one string that lives as long as the program, so callers may
// keep the pointer. Nothing ties this text to the parser: a new flag needs a line here and a
// branch there.
const char* usage() {
    return "Usage: spinwood [options]\n"
           "  --help               this text\n"
           "  --version            print the version\n"
           "  --headless           run without a window or sound (a virtual clock at the target rate)\n"
           "  --scene NAME         start in this scene instead of the loading scene\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --seed N             seed the game's random numbers (runs repeat exactly)\n"
           "  --data-dir DIR       keep saves in DIR (default $XDG_DATA_HOME/spinwood)\n"
           "  --assets DIR         read authored data from DIR\n"
           "  --validate-assets    load and check every asset, print problems, exit 1 on any\n"
           "  --screenshot FILE    at the end, write the last frame as PNG (a window's with its bars)\n"
           "  --dump FILE          at the end, write the last frame's scene state as JSON\n"
           "  --bot [NAME]         let a bot play (smart, the default, or random), in the window or headless\n"
           "  --ads MODE           the desktop ads service: watch (default), reward, skip, nofill\n"
           "  --script FILE        replay the taps, clicks and keys of a script (see README.md)\n"
           "  --record FILE        write the run's input as such a script, with its seed\n"
           "  --prove              the bot plays every target, boss and challenge level; prints the table\n"
           "  --seeds N            seeds per case of --prove (default 3), from --seed on\n"
           "  --prove-only TEXT    --prove only the cases whose name contains TEXT\n"
           "  --start-stage N      start the game scene's runs at stage N (its debug start)\n"
           "  --until-stage N      stop (exit 0) when the run reaches stage N\n"
           "  --report FILE        write the run's figures as JSON at the end\n"
           "  --stats              print frame-time p50/p99/max and frames over budget at the end\n";
}

namespace {
// Succeeds only if the whole text is a number that fits T. from_chars takes no leading space or
// plus sign and reports overflow in ec; the pointer test refuses a tail. For "12x" the result is
// false, but out has already become 12, so callers must not use it after a failure.
template <class T>
bool number(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like: in "--scene --stats" the scene is named
        // "--stats". The index is captured by reference, so the loop then skips the value.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value for " + a;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--validate-assets") o.validateAssets = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--scene") { if (!value(v)) return std::nullopt; o.scene = v; }
        else if (a == "--data-dir") { if (!value(v)) return std::nullopt; o.dataDir = v; }
        else if (a == "--assets") { if (!value(v)) return std::nullopt; o.assetDir = v; }
        else if (a == "--screenshot") { if (!value(v)) return std::nullopt; o.screenshot = v; }
        else if (a == "--dump") { if (!value(v)) return std::nullopt; o.dump = v; }
        else if (a == "--bot") {
            // The bare flag is what a new player types: the smart bot.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.bot = argv[++i];
            else o.bot = "smart";
        }
        else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            ads::Mode mode;
            // The parsed mode serves only as a check here; the option keeps the text.
            if (!ads::parseMode(v, mode)) { error = "bad ads mode: " + std::string(v) + " (watch, reward, skip, nofill)"; return std::nullopt; }
            o.ads = v;
        }
        else if (a == "--script") { if (!value(v)) return std::nullopt; o.script = v; }
        else if (a == "--record") { if (!value(v)) return std::nullopt; o.record = v; }
        else if (a == "--prove") o.prove = true;
        else if (a == "--prove-only") { if (!value(v)) return std::nullopt; o.proveOnly = v; }
        else if (a == "--seeds") {
            if (!value(v)) return std::nullopt;
            if (!number(v, o.proveSeeds) || o.proveSeeds < 1) { error = "bad seed count: " + std::string(v); return std::nullopt; }
        }
        else if (a == "--report") { if (!value(v)) return std::nullopt; o.report = v; }
        else if (a == "--start-stage" || a == "--until-stage") {
            if (!value(v)) return std::nullopt;
            // The reference picks the field to fill, so both flags share one check. Stages count
            // from 1, and 0 is refused.
            int& stage = a == "--start-stage" ? o.startStage : o.untilStage;
            if (!number(v, stage) || stage < 1) { error = "bad stage: " + std::string(v); return std::nullopt; }
        }
        else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is accepted; only negative counts are refused.
            if (!number(v, o.frames) || o.frames < 0) { error = "bad frame count: " + std::string(v); return std::nullopt; }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            // strtod stops at the first character it cannot use, so "1.5s" leaves end on the "s"
            // and is refused.
            if (!end || *end || o.seconds < 0) { error = "bad seconds: " + std::string(v); return std::nullopt; }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!number(v, o.seed)) { error = "bad seed: " + std::string(v); return std::nullopt; }
            // Kept apart from the number because 0 is a valid seed too; main draws a random seed
            // only while this is false.
            o.seeded = true;
        } else {
            // Stray words without dashes end up here as well.
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sw::app
