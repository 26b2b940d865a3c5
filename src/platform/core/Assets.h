// Asset loader: maps asset paths ("GUIs/MessageBox") to JSON files under the asset root, cached.
#pragma once
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sw::assets {

void setRoot(const std::filesystem::path& root);
// Where an installed game keeps its assets: <dir of the running binary>/../share/spinwood/assets
// (so a copy installed under any prefix finds its own), or empty when there is none.
std::filesystem::path installedRoot();
const std::filesystem::path& root();
// "GUIs/MessageBox" -> <root>/GUIs/MessageBox.json
std::filesystem::path fileFor(const std::string& assetPath);
// Whether the asset's file is there; answers are kept until clearCache.
bool exists(const std::string& assetPath);
// Parsed document, cached for the process; nullptr (and an error line naming the file) when missing
// or malformed. `error` receives the message without logging when given.
const nlohmann::json* json(const std::string& assetPath, std::string* error = nullptr);
// While a scene loads: these assets, and every asset they name in turn (as assets::reachable
// follows names, sprites and sounds left out), are read and parsed on worker threads, and json()
// takes a document read ahead (waiting while one is being read) instead of reading the file. The
// documents and errors are those json() reads itself; names in the documents it does read itself
// are followed too. endReadAhead drops what was not asked for, so nothing read ahead is held.
void beginReadAhead(const std::vector<std::string>& roots);
void endReadAhead();
// Every asset path under the root (or under a folder of it), sorted.
std::vector<std::string> list(const std::string& folder = "");
void clearCache();
// json() handed over: the parsed document leaves the cache for a holder that keeps its own, and
// the next json() reads the file again. Null (with the same error) where json() gives null.
std::unique_ptr<nlohmann::json> take(const std::string& assetPath, std::string* error = nullptr);
// Counts clearCache calls, so holders of parsed copies can tell theirs is stale.
uint64_t generation();

}  // namespace sw::assets
