#include "platform/core/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace sw::text {

bool readFile(const std::filesystem::path& file, std::string& out, std::string& error, std::uintmax_t maxBytes) {
    // Opened without blocking and checked on the open descriptor: a FIFO nobody writes or a
    // device such as /dev/zero is refused instead of stalling or filling memory.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    if (std::uintmax_t(st.st_size) > maxBytes) {
        ::close(fd);
        error = "too large (" + std::to_string(st.st_size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return false;
    }
    out.clear();
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + size_t(n) > maxBytes) {
            ::close(fd);
            error = "too large (more than " + std::to_string(maxBytes) + " bytes)";
            return false;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

namespace {

// The parser's own document builder, refusing deeper documents before anything recursive sees
// them (the parser keeps its nesting on the heap). Unlike a parse callback it copies no key and
// makes no call through std::function for each value.
struct BoundedDocument : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Builder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    using Builder::Builder;
    int depth = 0;
    bool tooDeep = false;

    bool enter() {
        if (depth >= kMaxJsonDepth) return tooDeep = true, false;
        return ++depth, true;
    }
    bool start_object(std::size_t n) { return enter() && Builder::start_object(n); }
    bool start_array(std::size_t n) { return enter() && Builder::start_array(n); }
    bool end_object() { return --depth, Builder::end_object(); }
    bool end_array() { return --depth, Builder::end_array(); }
};

}  // namespace

nlohmann::json parseJson(std::string_view text, std::string& error, bool allowComments) {
    nlohmann::json doc;
    BoundedDocument builder(doc, false);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                                  true, allowComments);
    if (builder.tooDeep) {
        error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (!parsed) doc = nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded()) {
        // Run again with exceptions to learn where and why; documents that fail are rare.
        try {
            const nlohmann::json unused = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, allowComments);
            (void)unused;
            error = "not valid JSON";
        } catch (const nlohmann::json::exception& e) {
            std::string what = e.what();
            // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "line".
            size_t at = what.find("line ");
            error = "not valid JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")";
        }
    }
    return doc;
}

std::string excerpt(const nlohmann::json& value, size_t maxChars) {
    std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() <= maxChars) return s;
    // Cut on a character boundary.
    size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "...";
}

namespace {
// Length of the valid UTF-8 sequence at s[i], or 0.
size_t sequence(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
    if (c == 0xED && b(i + 1) > 0x9F) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;
    if (c == 0xF4 && b(i + 1) > 0x8F) return 0;
    return n;
}
}  // namespace

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = sequence(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string validUtf8(std::string_view s) {
    if (isValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        size_t n = sequence(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace sw::text
