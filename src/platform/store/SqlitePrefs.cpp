/*
 * Backs the preferences with a SQLite file behind a memory cache. openSqlitePrefs() builds an Impl
 * whose open() checks the file, loads its rows into the cache and prepares the write statements.
 * From then on reads touch only the cache, while writes change the cache first and then run a
 * statement, so a failed write still leaves the new value in place for this run. A damaged file is
 * moved aside and opening is tried once more; a busy one, or a second failure, ends in a memory
 * store.
 */
#include "platform/store/SqlitePrefs.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/MemoryPrefs.h"

namespace sw {
namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kSchemaVersion = 1;
// Long enough to ride out a checkpoint by another run, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 200;

// Finalizes the statement on every way out of a scope. A failed prepare leaves `s` null, which
// sqlite3_finalize() accepts.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// Why opening failed: a damaged file is moved aside, a busy one is left alone.
enum class Failure { None, Damaged, Busy };

struct OpenError {
    Failure kind = Failure::None;
    std::string message;
};

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Local time to the second, so two calls within one second give the same text; moveAside() adds a
// number for that case.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

// Owns the connection, its write statements and the cache. The statements stay null until the last
// step of open(), so an Impl whose open() failed may only be asked for its error and destroyed.
struct SqlitePrefs::Impl {
    std::filesystem::path path;
    sqlite3* db = nullptr;
    MemoryPrefs cache;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* putString = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Impl() {
        // Statements go first: sqlite3_close() refuses a connection that still has unfinalized
        // ones and would leave it open.
        for (sqlite3_stmt* s : {putInt, putString, remove, removeAll}) sqlite3_finalize(s);
        // The last connection checkpoints the WAL into the main file on close.
        if (db) sqlite3_close(db);
    }

    // sqlite3_open_v2() leaves `db` null when it cannot allocate the connection. After other
    // failures `db` is set, holds the message and still has to be closed.
    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Every code other than busy or locked becomes Damaged, the kind that lets openSqlitePrefs()
    // move the file. Call it right after the failing step, before another SQLite call replaces the
    // message.
    OpenError fail(int rc, const std::string& what) const {
        return {isBusy(rc) ? Failure::Busy : Failure::Damaged, what + ": " + lastError()};
    }

    // Runs a statement that returns at most one text value in its first row.
    int queryText(const char* sql, std::string& out) const {
        Stmt st;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st.s);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st.s, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            return SQLITE_OK;
        }
        // No row at all also counts as success and leaves `out` as it was, so callers that need a
        // certain value compare it themselves.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Accepts just two states: a file with no objects, which gets the table, or one holding
    // exactly the table `prefs` with the expected version and columns. Anything else is Damaged,
    // even if it is a sound database.
    OpenError checkSchema() {
        Stmt tables;
        // The filter leaves out SQLite's own objects, such as the automatic index behind the text
        // primary key; with it, `count` would be 2 for a good file. The escape makes the
        // underscore literal, as LIKE takes a bare one for any character.
        int rc = sqlite3_prepare_v2(
            db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            -1, &tables.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
        int count = 0;
        bool hasPrefs = false;
        while ((rc = sqlite3_step(tables.s)) == SQLITE_ROW) {
            ++count;
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(tables.s, 0));
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables.s, 1));
            hasPrefs = hasPrefs || (type == "table" && name == "prefs");
        }
        // The loop ends on errors too; only SQLITE_DONE means that all rows were seen.
        if (rc != SQLITE_DONE) return fail(rc, "cannot read the schema");
        if (count == 0) {
            // A new (or empty) file: lay out the one table.
            rc = sqlite3_exec(db,
                              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                              "string_value TEXT, CHECK ((int_value IS NULL) <> (string_value IS NULL)));"
                              "PRAGMA user_version = 1;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc, "cannot create the table");
            return {};
        }
        std::string version;
        rc = queryText("PRAGMA user_version", version);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the schema version");
        if (!hasPrefs || count != 1 || version != std::to_string(kSchemaVersion)) {
            return {Failure::Damaged, "unexpected schema (version " + version + ")"};
        }
        Stmt cols;
        rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &cols.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the table layout");
        // Column names in table order, each followed by a space, which is why the expected text
        // ends in one. Types are not compared.
        std::string layout;
        while ((rc = sqlite3_step(cols.s)) == SQLITE_ROW) {
            layout += reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 0));
            layout += ' ';
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read the table layout");
        if (layout != "key int_value string_value ") {
            return {Failure::Damaged, "unexpected table layout: " + layout};
        }
        return {};
    }

    OpenError load() {
        Stmt rows;
        int rc = sqlite3_prepare_v2(db, "SELECT key, int_value, string_value FROM prefs", -1, &rows.s,
                                    nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the values");
        while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0));
            // The integer column is looked at first. The table's CHECK lets exactly one of the two
            // columns be non-null, so in a row that keeps it the order does not matter.
            if (sqlite3_column_type(rows.s, 1) == SQLITE_INTEGER) {
                // Kept at full 64-bit width; a value beyond int is clamped when
                // MemoryPrefs::getInt() reads it.
                cache.put(key, (long long)sqlite3_column_int64(rows.s, 1));
            } else if (sqlite3_column_type(rows.s, 2) != SQLITE_NULL) {
                const unsigned char* text = sqlite3_column_text(rows.s, 2);
                cache.put(key, std::string(text ? reinterpret_cast<const char*>(text) : ""));
            } else {
                log::warning("Preference store " + path.string() + ": key \"" + key +
                             "\" holds no usable value; ignoring it");
            }
        }
        // After an error midway the cache holds only some of the rows; the caller drops it with
        // the whole Impl.
        if (rc != SQLITE_DONE) return fail(rc, "cannot read the values");
        return {};
    }

    // The order matters: the integrity check comes before the schema is read or created, and the
    // switch to WAL after it, so a file refused for its schema is not converted. Preparing the
    // write statements needs the table, so it comes last.
    OpenError open() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        // Set before the first query, so that the checks below also wait for a lock instead of
        // failing at once.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A file that is not a database fails here with "file is not a database".
        std::string check;
        // quick_check returns the single row "ok" or rows naming problems; queryText() keeps the
        // first, which is enough for the message.
        rc = queryText("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
        if (check != "ok") return {Failure::Damaged, "integrity check failed: " + check};
        if (OpenError e = checkSchema(); e.kind != Failure::None) return e;
        std::string mode;
        rc = queryText("PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK || mode != "wal") {
            // Still usable, only slower and less robust against a crash mid-write.
            log::warning("Preference store " + path.string() + " cannot use WAL mode: " +
                         (rc != SQLITE_OK ? lastError() : mode));
        }
        // In WAL mode NORMAL syncs at checkpoints, not at every commit: a commit survives the
        // game being killed or crashing (the WAL is in the file system), only a power cut or an
        // operating system crash may lose the last writes. FULL would pay an fsync per write.
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (OpenError e = load(); e.kind != Failure::None) return e;
        const char* sql[] = {
            "INSERT OR REPLACE INTO prefs (key, int_value, string_value) VALUES (?1, ?2, NULL)",
            "INSERT OR REPLACE INTO prefs (key, int_value, string_value) VALUES (?1, NULL, ?2)",
            "DELETE FROM prefs WHERE key = ?1",
            "DELETE FROM prefs",
        };
        // Slot i receives the statement sql[i], so both lists must keep the same order and the
        // loop's 4 must match their length. Each insert writes NULL to the other column, so a
        // value replaces one of the other kind and the CHECK holds.
        sqlite3_stmt** slots[] = {&putInt, &putString, &remove, &removeAll};
        for (int i = 0; i < 4; ++i) {
            rc = sqlite3_prepare_v2(db, sql[i], -1, slots[i], nullptr);
            if (rc != SQLITE_OK) return fail(rc, "cannot prepare statements");
        }
        return {};
    }

    // Steps a write statement once; on failure the cache keeps the new value for this run.
    void run(sqlite3_stmt* st, const std::string& what) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            log::error("Cannot save " + what + " to " + path.string() + ": " + lastError() +
                       "; keeping it in memory for this run");
        }
        // A statement that has been stepped must be reset before it can take new bindings.
        // Clearing them then keeps no old key or value in the statement.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

SqlitePrefs::SqlitePrefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined after Impl, because unique_ptr can only delete a complete type.
SqlitePrefs::~SqlitePrefs() = default;

int SqlitePrefs::getInt(const std::string& key, int def) { return impl_->cache.getInt(key, def); }

void SqlitePrefs::setInt(const std::string& key, int value) {
    impl_->cache.setInt(key, value);
    // Indexes 1 and 2 stand for ?1 and ?2 in the SQL. SQLITE_TRANSIENT makes SQLite copy the text,
    // so the statement does not depend on the caller's string.
    sqlite3_bind_text(impl_->putInt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(impl_->putInt, 2, value);
    impl_->run(impl_->putInt, "preference \"" + key + "\"");
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) {
    return impl_->cache.getString(key, def);
}

void SqlitePrefs::setString(const std::string& key, const std::string& value) {
    impl_->cache.setString(key, value);
    sqlite3_bind_text(impl_->putString, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(impl_->putString, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    impl_->run(impl_->putString, "preference \"" + key + "\"");
}

bool SqlitePrefs::hasKey(const std::string& key) { return impl_->cache.hasKey(key); }

void SqlitePrefs::deleteKey(const std::string& key) {
    impl_->cache.deleteKey(key);
    sqlite3_bind_text(impl_->remove, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    impl_->run(impl_->remove, "the removal of preference \"" + key + "\"");
}

void SqlitePrefs::deleteAll() {
    impl_->cache.deleteAll();
    impl_->run(impl_->removeAll, "the removal of all preferences");
}

std::vector<Prefs::Entry> SqlitePrefs::entries() { return impl_->cache.entries(); }

void SqlitePrefs::beginBatch() {
    // IMMEDIATE takes the write lock now, so the commit cannot fail on a reader taking it first.
    if (sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        log::error("Cannot start a transaction in " + impl_->path.string() + ": " + impl_->lastError() +
                   "; the writes of this batch are saved one by one");
}

void SqlitePrefs::endBatch() {
    // SQLite is in autocommit mode only outside a transaction, where a COMMIT would be an error.
    if (sqlite3_get_autocommit(impl_->db)) return;  // the begin failed
    if (sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log::error("Cannot save a batch of preferences to " + impl_->path.string() + ": " + impl_->lastError() +
                   "; keeping it in memory for this run");
        // A failed COMMIT can leave the transaction open; later writes would then join it and the
        // next BEGIN would fail. The cache is not rolled back, so this run keeps the batch's
        // values.
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

namespace {

// Moves the damaged file and its WAL companions aside; returns the new main path or empty.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::string base = file.string() + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    // Two failures within one second must not overwrite the first copy.
    for (int n = 1; std::filesystem::exists(target, ec) && n < 100; ++n) {
        // Candidates run from ".1" to ".99"; the search stops there.
        target = base + "." + std::to_string(n);
    }
    // The main file goes first: if it cannot be moved, its companions stay beside it and the set
    // remains whole.
    std::filesystem::rename(file, target, ec);
    if (ec) {
        log::error("Cannot move the damaged preference store " + file.string() + " to " + target +
                   ": " + ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, ec)) {
            // The companions take the new main name plus their suffix, the name under which SQLite
            // looks for them beside the copy.
            std::filesystem::rename(side, target + suffix, ec);
            // One that cannot be moved is deleted, since it would otherwise lie beside the fresh
            // store under the name SQLite expects for that store's own.
            if (ec) std::filesystem::remove(side, ec);
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<Prefs> openSqlitePrefs(const std::filesystem::path& dataDir) {
    if (!ensureDir(dataDir)) {
        log::error("Preferences will not be saved in this run: no data directory");
        return makeMemoryPrefs();
    }
    std::filesystem::path file = dataDir / kFileName;
    // The first pass may move a damaged file away; the second then finds no file and creates a new
    // one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto impl = std::make_unique<SqlitePrefs::Impl>();
        impl->path = file;
        OpenError e = impl->open();
        if (e.kind == Failure::None) return std::make_unique<SqlitePrefs>(std::move(impl));
        // Close it before the file moves; keep its WAL, which SQLite would delete on close.
        if (impl->db) {
            int persist = 1;
            sqlite3_file_control(impl->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
        // Closes the connection before moveAside() renames the files. `e` holds its own copy of
        // the message, so it can still be logged below.
        impl.reset();
        std::error_code ec;
        bool present = std::filesystem::exists(file, ec);
        // Three reasons to give up without moving anything: a busy file is in use, not damaged;
        // with no file there is nothing to move, and creating one has just failed; on the second
        // pass even the fresh start did not work.
        if (e.kind == Failure::Busy || !present || attempt == 1) {
            log::error("Cannot open the preference store " + file.string() + " (" + e.message +
                       "); preferences will not be saved in this run");
            return makeMemoryPrefs();
        }
        std::filesystem::path moved = moveAside(file);
        if (moved.empty()) {
            log::error("Preferences will not be saved in this run");
            return makeMemoryPrefs();
        }
        log::error("Preference store " + file.string() + " is damaged (" + e.message + "); moved it to " +
                   moved.string() + " and started a fresh store");
    }
    return makeMemoryPrefs();
}

}  // namespace sw
