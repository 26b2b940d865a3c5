// The persistent key-value store of integers and strings, and the process-wide instance.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/DataDir.h"

namespace sw {

// A key holds either an integer or a string; writing one kind replaces the other, and reading
// the other kind returns the default. Reads never write; every write is committed at once.
class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int getInt(const std::string& key, int def = 0) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    struct Entry {
        std::string key;
        bool isInt;
        long long intValue;
        std::string stringValue;
    };
    // Every key, sorted by key (byte order); used by the --dump of a run.
    virtual std::vector<Entry> entries() = 0;

    // Runs `writes` so that what they write reaches the file together or not at all, even if the
    // process dies in between (one transaction): a price paid and the thing bought. Reads inside
    // see the new values; a batch inside a batch joins the outer one.
    void batch(const std::function<void()>& writes);
    bool inBatch() const { return batchDepth_ > 0; }

protected:
    // Around the outermost batch; stores that write through at once need nothing here.
    virtual void beginBatch() {}
    virtual void endBatch() {}

private:
    int batchDepth_ = 0;
};

// The process store: a MemoryPrefs until setPrefs() installs another one. While a store opens
// aside, the first call waits for it and installs it. From the frame thread only.
Prefs& prefs();
// Replaces the process store; null installs a fresh MemoryPrefs. One opening aside is waited for
// and dropped.
void setPrefs(std::unique_ptr<Prefs> store);
// Runs `open` on a thread of its own and makes its store (a fresh MemoryPrefs for null) the
// process store once the next prefs() or setPrefs() has waited for it: the disk store's few
// milliseconds of opening pass while the window opens. `open` must not call prefs().
void openPrefsAside(std::function<std::unique_ptr<Prefs>()> open);

// A store that lives only in memory; for unit tests and as the fallback when no file works.
std::unique_ptr<Prefs> makeMemoryPrefs();
// The store in "<dataDir>/prefs.sqlite3". A damaged file is moved aside and replaced by a fresh
// one; when no file can be used at all, the result is a MemoryPrefs and `onDisk` (when given) is
// set false. Never null, never throws.
std::unique_ptr<Prefs> openSqlitePrefs(const std::filesystem::path& dataDir, bool* onDisk = nullptr);

}  // namespace sw
