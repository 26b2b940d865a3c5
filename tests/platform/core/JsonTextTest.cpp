// Reading outside text: bounded files, bounded JSON nesting, and UTF-8 made safe to write out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

using namespace sw;
namespace fs = std::filesystem;

namespace {

// Writes all the openings, then all the closings: nested(2) is "[[]]", two levels deep.
std::string nested(int levels, const char* open = "[", const char* close = "]") {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

// The limit itself is accepted and one level more is refused. The texts with 300000 and 200000
// levels could exhaust the stack of a reader that called itself for each level.
TEST(JsonText, NestingIsBoundedWithoutRecursion) {
    struct Case {
        std::string text;
        bool ok;
        const char* error;
    };
    // Objects count towards the depth as arrays do: 101 of them around a number is one level too
    // many.
    const std::string objects = [] {
        std::string s;
        for (int i = 0; i < text::kMaxJsonDepth + 1; ++i) s += "{\"a\":";
        s += "1";
        for (int i = 0; i < text::kMaxJsonDepth + 1; ++i) s += "}";
        return s;
    }();
    const Case cases[] = {
        {nested(text::kMaxJsonDepth), true, ""},
        {nested(text::kMaxJsonDepth + 1), false, "nested more than 100 levels deep"},
        {nested(300000), false, "nested more than 100 levels deep"},
        {objects, false, "nested more than 100 levels deep"},
        // Deep and broken: the depth is found first, before the parser gives up.
        {std::string(200000, '['), false, "nested more than 100 levels deep"},
        {"{\"a\": [1, 2,]}", false, "not valid JSON (line 1, column 13"},
        {"// a note\n{\"a\": 1}", true, ""},
    };
    for (const Case& c : cases) {
        std::string err;
        nlohmann::json j = text::parseJson(c.text, err);
        EXPECT_EQ(!j.is_discarded(), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
    std::string err;
    // The last argument turns comments off, so a leading note, accepted above, now makes the text
    // invalid.
    EXPECT_TRUE(text::parseJson("// a note\n{}", err, false).is_discarded());
}

// Within the nesting bound a document reads as the library's own parser reads it.
TEST(JsonText, ADocumentIsTheLibrarysOwnReading) {
    // The texts cover a repeated key, escapes, raw UTF-8, both comment styles and the ends of the
    // 64-bit integer ranges, where a reader could differ from the library.
    const std::string texts[] = {
        R"({"b": [1, -2, 3.5, 1e3, true, null], "a": {"x": "caf\u00e9 \ud83d\ude00", "y": {}}, "a": 7, "c": []})",
        "// a note\n[1, /* two */ 2, \"\xC3\xA9\", 18446744073709551615, -9223372036854775808, 0.1]",
        "\"text\"",
        nested(text::kMaxJsonDepth, "[", "]"),
    };
    for (const std::string& t : texts) {
        std::string err;
        const nlohmann::json doc = text::parseJson(t, err);
        ASSERT_FALSE(doc.is_discarded()) << t.substr(0, 40) << ": " << err;
        // The arguments after the text mean no callback, exceptions on, comments ignored.
        EXPECT_EQ(doc, nlohmann::json::parse(t, nullptr, true, true)) << t.substr(0, 40);
        // Equality alone treats 1 and 1.0 as the same number; the written form tells an integer
        // from a float.
        EXPECT_EQ(doc.dump(), nlohmann::json::parse(t, nullptr, true, true).dump()) << t.substr(0, 40);
    }
}

// Whatever the text, a hollow read is the whole parse with the named arrays emptied, error too.
TEST(JsonText, AHollowReadIsTheWholeParseWithoutTheNamedArrays) {
    // The list mixes an object, strings, numbers, literals and an inner list, so skipping it has
    // to get past each of these kinds of value.
    const std::string layers = R"("layers": [{"type": "rect", "box": [0, -1.5, 10, 6], "fill": "#ff0000", "on": true}, null, []])";
    // The object around the arrays adds a level: 71 in all, inside the limit.
    const std::string deep = "{\"layers\": " + nested(70) + ", \"size\": [1, 2]}";
    // This makes 101 levels, so depth must be counted even inside an array whose contents are
    // dropped.
    const std::string tooDeep = "{\"layers\": " + nested(text::kMaxJsonDepth) + "}";
    // The last text gives its length, 18, since a plain literal would end at the zero byte inside
    // it.
    const std::string cases[] = {
        "{\"size\": [8, 8], \"pivot\": [0.5, 1], " + layers + ", \"palette\": {\"wood\": \"#a0\\\"b\"}}",
        " \t\r\n{ \"layersAbove\" : [ 1 , {\"a\" : [ ] } ] , \"extends\" : \"Sprites/base\" } \n",
        "{}",
        "{\"layers\": {\"not\": \"a list\"}, \"size\": 3}",
        // A repeated key keeps its last value.
        "{\"layers\": [1], \"layers\": 2, \"size\": [1, 1], \"size\": [2, 2]}",
        "{\"layers\": 2, \"layers\": [1]}",
        "{\"lay\\u0065rs\": [1, 2]}",
        deep,
        tooDeep,
        // What only the parser judges: comments, escapes, exponents, other bytes.
        "// a note\n{" + layers + "}",
        "{\"layers\": [1 /* two */, 2]}",
        "{\"layers\": [\"\\ud83d\\ude00\", \"caf\xC3\xA9\"]}",
        "{\"layers\": [1e3, 2E-2], \"size\": 1e2}",
        "{\"layers\": [1e999]}",
        "{\"layers\": [\"\xFF\"]}",
        "{\"layers\": [\"\\ud800\"]}",
        "\xEF\xBB\xBF{\"layers\": []}",
        "{\"layers\": [" + std::string(400, '9') + "]}",
        // Broken text: the same message as the whole parse.
        "{\"layers\": [1, 2,]}",
        "{\"layers\": [01]}",
        "{\"layers\": [-]}",
        "{\"layers\": [1.]}",
        "{\"layers\": [.5]}",
        "{\"layers\": [tru]}",
        "{\"layers\": [\"a\tb\"]}",
        "{\"layers\": [\"\\x\"]}",
        "{\"layers\": [1, 2]",
        "{\"layers\": [1, 2]} x",
        "{\"layers\" [1]}",
        "{layers: [1]}",
        "{\"a\": 1,}",
        "[1, 2]",
        "",
        std::string("{\"layers\": [\"a\0\"]}", 18),
    };
    for (const std::string& text : cases) {
        std::string wholeError, hollowError;
        nlohmann::json whole = text::parseJson(text, wholeError);
        // A refused text gives a discarded value, which is not an object, so nothing is emptied.
        // Only arrays directly in the outer object are emptied: a layers key that holds an object
        // or a number keeps its value.
        if (whole.is_object())
            for (const char* key : {"layers", "layersAbove"})
                if (whole.contains(key) && whole[key].is_array()) whole[key] = nlohmann::json::array();
        const nlohmann::json hollow = text::parseJsonHollow(text, hollowError, {"layers", "layersAbove"});
        EXPECT_EQ(hollow.is_discarded(), whole.is_discarded()) << text.substr(0, 60);
        // A discarded value does not compare equal even to another one, so documents are compared
        // only where there is one.
        if (!whole.is_discarded()) {
            EXPECT_EQ(hollow, whole) << text.substr(0, 60);
        }
        // Compared for texts that parse as well, so neither reader may leave a message the other
        // does not.
        EXPECT_EQ(hollowError, wholeError) << text.substr(0, 60);
    }
}

// The folder lives as long as the object, so a failed ASSERT that returns early still removes it.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("sw_jsontext_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        // The overload with an error code reports a failed removal instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(JsonText, ReadsOnlyRegularFilesOfBoundedSize) {
    TempDir dir;
    std::ofstream(dir.path / "small.json") << "[1, 2]";
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        std::uintmax_t limit;
        const char* error;  // empty: reads
    };
    // The text "[1, 2]" is 6 bytes, so a limit of 6 reads it and 5 refuses it: the limit is the
    // largest size allowed.
    const Case cases[] = {
        {dir.path / "small.json", 64, ""},
        {dir.path / "small.json", 6, ""},
        {dir.path / "small.json", 5, "too large (6 bytes, at most 5)"},
        // A FIFO nobody writes would block for ever; a device would never end.
        {dir.path / "fifo", 64, "not a regular file"},
        {"/dev/zero", text::kMaxFileBytes, "not a regular file"},
        {dir.path, 64, "not a regular file"},
        {dir.path / "missing.json", 64, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        bool ok = text::readFile(c.file, out, err, c.limit);
        EXPECT_EQ(ok, *c.error == 0) << c.file << ": " << err;
        if (ok) {
            EXPECT_EQ(out, "[1, 2]");
        } else {
            // The whole message must match, so it may not carry the file's path.
            EXPECT_EQ(err, c.error) << c.file;
        }
    }
}

// Each byte outside a valid sequence becomes one U+FFFD, so the cut pair E2 82 gives two of them.
TEST(JsonText, InvalidUtf8IsReplacedBytewise) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8E", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8E"},
        {"{\"\xFF\":1}", "{\"\xEF\xBF\xBD\":1}"},
        // Overlong slash, a surrogate half, a cut sequence, past U+10FFFF.
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (auto& [in, out] : cases) {
        EXPECT_EQ(text::validUtf8(in), out);
        // A text is valid exactly when the replacement leaves it unchanged, so one table serves
        // both functions.
        EXPECT_EQ(text::isValidUtf8(in), in == out);
    }
}

TEST(JsonText, ExcerptsAreShortAndValid) {
    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) big.push_back("\xC3\xA9\xC3\xA9");
    // In compact form the 40th byte is the first half of a two-byte letter, so a plain cut there
    // would break the UTF-8. The three dots on top of 40 give the bound of 43.
    std::string e = text::excerpt(big, 40);
    EXPECT_LE(e.size(), 43u);
    EXPECT_TRUE(e.ends_with("..."));
    EXPECT_TRUE(text::isValidUtf8(e));
    // The library's own dump throws on invalid UTF-8 by default, so an excerpt has to deal with
    // the bad byte.
    EXPECT_EQ(text::excerpt(nlohmann::json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
