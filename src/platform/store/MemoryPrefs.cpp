/*
 * Keeps each key's value in one map as either an integer or a string. The getters look a key up
 * without inserting it and return the default for a missing key or a value of the other kind; the
 * setters replace whatever the key held, its kind included.
 */
#include "platform/store/MemoryPrefs.h"

#include <climits>

namespace sw {

int MemoryPrefs::getInt(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const long long* v = std::get_if<long long>(&it->second);
    if (!v) return def;
    // Values written by this game always fit; a hand-edited database may not.
    if (*v < INT_MIN) return INT_MIN;
    // Clamped, not cut to the low bits: with a 32-bit int, 3000000000 reads as 2147483647.
    if (*v > INT_MAX) return INT_MAX;
    return int(*v);
}

void MemoryPrefs::setInt(const std::string& key, int value) { values_[key] = (long long)value; }

std::string MemoryPrefs::getString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void MemoryPrefs::setString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryPrefs::hasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPrefs::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryPrefs::deleteAll() { values_.clear(); }

// Integers are reported as stored, without the clamping of getInt().
std::vector<Prefs::Entry> MemoryPrefs::entries() {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const long long* i = std::get_if<long long>(&value)) {
            out.push_back({key, true, *i, {}});
        } else {
            out.push_back({key, false, 0, std::get<std::string>(value)});
        }
    }
    return out;
}

}  // namespace sw
