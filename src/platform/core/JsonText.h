// Reading outside text safely: files of bounded size (regular files only), JSON of bounded
// nesting, and text made valid UTF-8 before it is written out.
#pragma once
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sw::text {

// The deepest authored document nests 16 levels; the recursive walks over parsed documents
// (dumps, copies, template builds) must never get near a stack's end.
constexpr int kMaxJsonDepth = 100;
// Authored files are at most tens of kilobytes and scripts a few hundred.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The whole file into `out`; false with the reason in `error` when it is not a regular file,
// cannot be read or is larger than `maxBytes`. Never blocks on a FIFO or a device.
bool readFile(const std::filesystem::path& file, std::string& out, std::string& error,
              std::uintmax_t maxBytes = kMaxFileBytes);

// Parses JSON text, refusing documents nested deeper than kMaxJsonDepth. On failure returns a
// discarded value and sets `error` to a short reason.
nlohmann::json parseJson(std::string_view text, std::string& error, bool allowComments = true);

// parseJson(text, error) with the arrays held by the document's own members named in `hollow`
// emptied: the same document, errors included, for a reader that needs only the other members,
// without building those arrays' contents (nor destroying them). Plain text (no comments, \u
// escapes, bytes past ASCII, exponents or nesting near the limit) is checked here as the parser
// would check it; anything else goes through parseJson whole.
nlohmann::json parseJsonHollow(std::string_view text, std::string& error, std::initializer_list<std::string_view> hollow);

// A value as compact JSON for a message: invalid UTF-8 replaced, cut to about `maxChars`.
std::string excerpt(const nlohmann::json& value, size_t maxChars = 80);

// The same bytes where they are valid UTF-8; each invalid byte becomes U+FFFD.
std::string validUtf8(std::string_view s);
bool isValidUtf8(std::string_view s);

}  // namespace sw::text
