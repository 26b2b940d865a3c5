// parseJsonHollow: a check of plain JSON text that builds only the members a reader keeps.
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace sw::text {
namespace {

// Well inside kMaxJsonDepth, so what passes here is never refused by parseJson for its depth.
constexpr int kSkimDepth = 64;
// A number of up to this many characters without an exponent is finite as a double.
constexpr size_t kLongestNumber = 300;

// Walks text the parser would accept; false at anything it does not judge itself (the parser
// then reads the text whole), so it may refuse more than the parser but never accepts more.
struct Skim {
    std::string_view t;
    size_t i = 0;

    bool more() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
        return i < t.size();
    }
    bool string() {
        ++i;
        while (i < t.size()) {
            const auto c = static_cast<unsigned char>(t[i++]);
            if (c == '"') return true;
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                if (i >= t.size()) return false;
                const char e = t[i++];
                if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                    return false;
            }
        }
        return false;
    }
    bool digits() {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    }
    bool number() {
        const size_t from = i;
        if (t[i] == '-') ++i;
        if (i >= t.size()) return false;
        if (t[i] == '0') ++i;
        else if (t[i] < '1' || t[i] > '9' || !digits()) return false;
        if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) return false;
        return i - from <= kLongestNumber;
    }
    bool word(std::string_view w) {
        if (t.substr(i, w.size()) != w) return false;
        i += w.size();
        return true;
    }
    bool value(int depth) {
        if (!more()) return false;
        const char c = t[i];
        if (c == '"') return string();
        if (c == 't') return word("true");
        if (c == 'f') return word("false");
        if (c == 'n') return word("null");
        if (c != '{' && c != '[') return number();
        if (depth >= kSkimDepth) return false;
        const char close = c == '{' ? '}' : ']';
        ++i;
        if (!more()) return false;
        if (t[i] == close) return ++i, true;
        for (;;) {
            if (c == '{' && (t[i] != '"' || !string() || !more() || t[i++] != ':')) return false;
            if (!value(depth + 1) || !more()) return false;
            if (t[i] == close) return ++i, true;
            if (t[i++] != ',' || !more()) return false;
        }
    }
};

bool isHollow(std::string_view key, std::initializer_list<std::string_view> hollow) {
    for (std::string_view h : hollow)
        if (key == h) return true;
    return false;
}

// The document with the named arrays empty, or a discarded value when the text is not plain.
nlohmann::json skim(std::string_view text, std::initializer_list<std::string_view> hollow) {
    const nlohmann::json notPlain(nlohmann::json::value_t::discarded);
    Skim s{text};
    if (!s.more() || text[s.i] != '{') return notPlain;
    ++s.i;
    nlohmann::json doc = nlohmann::json::object();
    if (!s.more()) return notPlain;
    if (text[s.i] == '}') ++s.i;
    else
        for (;;) {
            const size_t keyAt = s.i;
            if (text[s.i] != '"' || !s.string()) return notPlain;
            const std::string_view key = text.substr(keyAt + 1, s.i - keyAt - 2);
            // A key with escapes is the parser's to decode.
            if (key.find('\\') != std::string_view::npos || !s.more() || text[s.i++] != ':' || !s.more())
                return notPlain;
            const size_t valueAt = s.i;
            if (!s.value(1)) return notPlain;
            const std::string_view raw = text.substr(valueAt, s.i - valueAt);
            // Assigned in order, so a repeated key keeps its last value, as the parser's does.
            if (raw.front() == '[' && isHollow(key, hollow)) {
                doc[std::string(key)] = nlohmann::json::array();
            } else {
                nlohmann::json v = nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false, false);
                if (v.is_discarded()) return notPlain;
                doc[std::string(key)] = std::move(v);
            }
            if (!s.more()) return notPlain;
            if (text[s.i] == '}') {
                ++s.i;
                break;
            }
            if (text[s.i++] != ',' || !s.more()) return notPlain;
        }
    if (s.more()) return notPlain;
    return doc;
}

}  // namespace

nlohmann::json parseJsonHollow(std::string_view text, std::string& error, std::initializer_list<std::string_view> hollow) {
    nlohmann::json doc = skim(text, hollow);
    if (!doc.is_discarded()) return doc;
    doc = parseJson(text, error);
    if (doc.is_object())
        for (std::string_view key : hollow)
            if (auto it = doc.find(std::string(key)); it != doc.end() && it->is_array()) *it = nlohmann::json::array();
    return doc;
}

}  // namespace sw::text
