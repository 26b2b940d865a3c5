// A preference store held in memory only: for tests and as the last-resort fallback.
#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/Prefs.h"

namespace sw {

class MemoryPrefs : public Prefs {
public:
    using Value = std::variant<long long, std::string>;

    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    std::vector<Entry> entries() override;

    // Raw access for stores that cache their contents here (SqlitePrefs).
    void put(const std::string& key, Value value) { values_[key] = std::move(value); }

private:
    // std::map keeps keys in byte order, which is the order entries() reports.
    std::map<std::string, Value> values_;
};

}  // namespace sw
