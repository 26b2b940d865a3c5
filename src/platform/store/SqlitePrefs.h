// The preference store kept in an SQLite database file, with its contents cached in memory.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/store/Prefs.h"

namespace sw {

// Reads come from the in-memory copy; every write goes to the file at once (autocommit), or, inside
// a batch, with the batch's one transaction.
// A failed write logs an error and the new value still holds in memory for this run.
// Create it with openSqlitePrefs(), which handles damaged files.
class SqlitePrefs : public Prefs {
public:
    struct Impl;
    explicit SqlitePrefs(std::unique_ptr<Impl> impl);
    ~SqlitePrefs() override;

    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    std::vector<Entry> entries() override;

protected:
    void beginBatch() override;
    void endBatch() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
