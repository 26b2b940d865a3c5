// One asset file read and parsed, the same way by the asset loader and by its readers ahead.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw::assets {

struct AssetRead {
    enum class Kind { Parsed, Missing, Unreadable, NotJson };
    Kind kind = Kind::Missing;
    // Why it could not be read or parsed.
    std::string why;
    nlohmann::json doc;
};

AssetRead readAsset(const std::filesystem::path& file);

// The frame thread's side of reading ahead (beginReadAhead, Assets.h). The document read ahead
// for the path, waited for while a worker reads it; none when the path was not read ahead, in
// which case the caller reads it and passes it to followAhead.
std::optional<AssetRead> takeAhead(const std::string& path);
// Queues the assets a document read on the frame thread names, while reading ahead.
void followAhead(const nlohmann::json& doc);

}  // namespace sw::assets
