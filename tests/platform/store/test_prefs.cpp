// Tests of the preference store: the SQLite file, its recovery, and the memory store.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/MemoryPrefs.h"
#include "platform/store/Prefs.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, removed with everything in it at the end of the scope.
// Declare it before any store opened inside it: locals are destroyed in reverse order, so the
// store closes its files before the directory goes.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random draws make a clash with another test process unlikely; create_directories
        // would not complain about a directory that is already there.
        path_ = fs::temp_directory_path() / ("sw_store_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Both stores must behave alike; the SQLite one is also checked across a reopen.
enum class Kind { Memory, Sqlite };

// Every TEST_P below runs once for each Kind against the same expectations. A test calls open(),
// writes, passes the store through reopen() and reads again, which for SQLite means reading from
// the file and not from the object that wrote it.
class PrefsTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { log::setQuiet(true); }
    std::unique_ptr<Prefs> open() {
        return GetParam() == Kind::Memory ? makeMemoryPrefs() : openSqlitePrefs(dir_.path());
    }
    // The memory store cannot be reopened; it keeps the same instance instead.
    std::unique_ptr<Prefs> reopen(std::unique_ptr<Prefs> store) {
        // Handing back the same instance lets the tests stay free of branches on the kind of
        // store.
        if (GetParam() == Kind::Memory) return store;
        // Close the old store before opening the new one, so that two connections never share the
        // file and whatever closing does is part of what is tested.
        store.reset();
        return open();
    }
    TempDir dir_;
};

TEST_P(PrefsTest, ValuesLastAcrossReopen) {
    auto p = open();
    // The apostrophe in the key would break a statement that pasted keys into its SQL text.
    p->setInt("Player's Apple", 725);
    p->setInt("negative", -12);
    p->setString("SHOP", "{\"a\":[1,2]}");
    p->setString("empty", "");
    // Two-byte and three-byte UTF-8 sequences have to come back byte for byte.
    p->setString("unicode", "pomme \xc3\xa9 \xe2\x9c\x93");
    p = reopen(std::move(p));
    EXPECT_EQ(p->getInt("Player's Apple"), 725);
    EXPECT_EQ(p->getInt("negative", 3), -12);
    EXPECT_EQ(p->getString("SHOP"), "{\"a\":[1,2]}");
    EXPECT_TRUE(p->hasKey("empty"));
    // An empty string is a stored value and not a missing key, so the default must not appear.
    EXPECT_EQ(p->getString("empty", "x"), "");
    EXPECT_EQ(p->getString("unicode"), "pomme \xc3\xa9 \xe2\x9c\x93");
}

// A default is only returned, never saved. Otherwise the first read would make hasKey() true and
// fix the default of that day in the file.
TEST_P(PrefsTest, ReadWithDefaultWritesNothing) {
    auto p = open();
    EXPECT_EQ(p->getInt("Player's Apple", 500), 500);
    EXPECT_EQ(p->getString("LastBonusTime", "now"), "now");
    EXPECT_FALSE(p->hasKey("Player's Apple"));
    p = reopen(std::move(p));
    EXPECT_FALSE(p->hasKey("Player's Apple"));
    EXPECT_FALSE(p->hasKey("LastBonusTime"));
    EXPECT_TRUE(p->entries().empty());
}

TEST_P(PrefsTest, DeleteKeyAndDeleteAll) {
    auto p = open();
    p->setInt("a", 1);
    p->setString("b", "two");
    p->setInt("c", 3);
    p->deleteKey("b");
    // Deleting a key that was never set has no effect and is no error.
    p->deleteKey("never-set");
    p = reopen(std::move(p));
    EXPECT_FALSE(p->hasKey("b"));
    EXPECT_EQ(p->getString("b", "gone"), "gone");
    EXPECT_EQ(p->getInt("a"), 1);
    p->deleteAll();
    p = reopen(std::move(p));
    EXPECT_TRUE(p->entries().empty());
    EXPECT_EQ(p->getInt("c", -1), -1);
    // The store has to stay usable after deleteAll(), with no need to open it again.
    p->setInt("a", 9);
    EXPECT_EQ(p->getInt("a"), 9);
}

// A key holds one value of one kind. Writing the other kind drops the old value, and reading with
// the wrong getter gives the default instead of a conversion: "five" read as an int is -1 here.
TEST_P(PrefsTest, WritingOneKindReplacesTheOther) {
    auto p = open();
    p->setInt("k", 5);
    p->setString("k", "five");
    p = reopen(std::move(p));
    EXPECT_EQ(p->getInt("k", -1), -1);
    EXPECT_EQ(p->getString("k"), "five");
    p->setInt("k", 6);
    p = reopen(std::move(p));
    EXPECT_EQ(p->getString("k", "none"), "none");
    EXPECT_EQ(p->getInt("k"), 6);
    // A single entry shows that the string was replaced and not left behind next to the number.
    ASSERT_EQ(p->entries().size(), 1u);
    EXPECT_TRUE(p->entries()[0].isInt);
}

// Keys sort by their bytes: "B" (0x42) comes before "a" (0x61), and a prefix before the longer
// key, so "a" precedes "aa". An order that ignored case would put "B" last or next to "b".
TEST_P(PrefsTest, EntriesSortedByKey) {
    auto p = open();
    p->setString("b", "x");
    p->setInt("a", 2);
    p->setInt("B", 3);
    p->setString("aa", "y");
    p = reopen(std::move(p));
    auto e = p->entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, "B");
    EXPECT_EQ(e[1].key, "a");
    EXPECT_TRUE(e[1].isInt);
    EXPECT_EQ(e[1].intValue, 2);
    EXPECT_EQ(e[2].key, "aa");
    EXPECT_FALSE(e[2].isInt);
    EXPECT_EQ(e[2].stringValue, "y");
    EXPECT_EQ(e[3].key, "b");
}

TEST_P(PrefsTest, BatchedWritesAreSeenInsideAndLastAcrossReopen) {
    auto p = open();
    p->setInt("Player's Apple", 300);
    p->batch([&] {
        // Reads inside a batch see its own earlier writes, so 300 - 250 is already 50 on the next
        // line, before anything is committed.
        p->setInt("Player's Apple", p->getInt("Player's Apple") - 250);
        EXPECT_EQ(p->getInt("Player's Apple"), 50);
        // The end of the inner batch must not commit. If it did, a kill between here and the end
        // of the outer batch would leave half of the outer one on disk.
        p->batch([&] { p->setString("SHOP", "{\"unlocks\":[0,3]}"); });
        EXPECT_TRUE(p->inBatch()) << "the inner batch joins the outer one";
        p->deleteKey("gone");
    });
    EXPECT_FALSE(p->inBatch());
    p->setInt("after", 1);
    p = reopen(std::move(p));
    EXPECT_EQ(p->getInt("Player's Apple"), 50);
    EXPECT_EQ(p->getString("SHOP"), "{\"unlocks\":[0,3]}");
    EXPECT_EQ(p->getInt("after"), 1) << "writes after a batch commit on their own again";
}

// The generator gives the suffix of each test name; gtest needs the suffixes to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsTest, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

// A process that dies inside a batch leaves the file as it was before the batch: never the price
// paid without the thing bought. Dying right after it keeps both.
TEST(PrefsBatchTest, AKillInsideABatchWritesNothingOfIt) {
    // Forked where it stands: the child writes to this test's directory.
    GTEST_FLAG_SET(death_test_style, "fast");
    log::setQuiet(true);
    TempDir dir;
    {
        // The braces close this store before the death tests fork, because a SQLite connection
        // must not be carried over into a child process.
        auto p = openSqlitePrefs(dir.path());
        p->setInt("Player's Apple", 300);
        p->setString("SHOP", "before");
    }
    // Runs only in the forked child and always ends it. With 1 it exits after the first write,
    // with 2 after both writes but still inside the batch, and with 3 the batch returns normally
    // and the process ends just after it.
    auto killedAfter = [&](int writes) {
        auto p = openSqlitePrefs(dir.path());
        p->batch([&] {
            p->setInt("Player's Apple", 50);
            if (writes > 1) p->setString("SHOP", "bought");
            // _Exit runs no destructors, so neither the batch nor the store gets a chance to
            // commit, roll back or close.
            if (writes < 3) std::_Exit(0);
        });
        std::_Exit(0);
    };
    EXPECT_EXIT(killedAfter(1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(killedAfter(2), ::testing::ExitedWithCode(0), "");
    {
        // Both kills happened inside the batch, so the old pair must be intact. This store too is
        // closed before the next fork.
        auto p = openSqlitePrefs(dir.path());
        EXPECT_EQ(p->getInt("Player's Apple"), 300);
        EXPECT_EQ(p->getString("SHOP"), "before");
    }
    EXPECT_EXIT(killedAfter(3), ::testing::ExitedWithCode(0), "");
    auto p = openSqlitePrefs(dir.path());
    EXPECT_EQ(p->getInt("Player's Apple"), 50);
    EXPECT_EQ(p->getString("SHOP"), "bought");
}

// The moved-aside main files (not their -wal/-shm companions).
std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // The companions of a moved file carry the same prefix, so without this test one damaged
        // database would count as two or three copies.
        bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite3.corrupt-") && !companion) out.push_back(e.path());
    }
    return out;
}

// One way to spoil the database path. make() runs on a path where nothing exists yet, and name
// becomes the suffix of the test's name.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& f) {
         std::string bytes(3000, 'x');
         bytes += "not a database";
         writeFile(f, bytes);
     }},
    // A valid header over garbage pages passes the first read and fails the integrity check.
    {"TruncatedDatabase",
     [](const fs::path& f) {
         // 8192 bytes are two pages of the 4096 declared below, so the size agrees with the header
         // and only the contents are wrong.
         std::string bytes(8192, '\x5a');
         // The explicit length keeps the closing zero byte, which belongs to the 16-byte header
         // string; a plain literal would stop before it.
         bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
         // The page size is stored as two bytes, high byte first: 0x10 0x00 is 4096.
         bytes[16] = 0x10;  // page size 4096
         bytes[17] = 0x00;
         writeFile(f, bytes);
     }},
    {"DirectoryInTheWay", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
};

class PrefsRecoveryTest : public ::testing::TestWithParam<Damage> {};

// For each kind of damage, opening must move whatever is at the database path aside under a new
// name, log both paths, and return a store that writes to a new file.
TEST_P(PrefsRecoveryTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    log::setQuiet(true);
    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    GetParam().make(file);
    // A left-over log beside the damaged file. It has to move too, since SQLite looks for a WAL by
    // the name of the database and would find this one beside the fresh file.
    writeFile(dir.path() / "prefs.sqlite3-wal", "stale wal");

    log::Capture capture;
    auto p = openSqlitePrefs(dir.path());
    auto copies = corruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    const fs::path& moved = copies[0];
    // The old WAL went with its database instead of being replayed into the fresh one.
    std::ifstream wal(moved.string() + "-wal");
    std::string walText((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(walText, "stale wal");
    EXPECT_TRUE(capture.contains(log::Level::Error, file.string()));
    EXPECT_TRUE(capture.contains(log::Level::Error, moved.string()));

    // The fresh store is a real file: values survive a reopen, with no further errors.
    p->setInt("Player's HighScore", 42);
    p.reset();
    log::Capture second;
    p = openSqlitePrefs(dir.path());
    EXPECT_EQ(p->getInt("Player's HighScore"), 42);
    EXPECT_EQ(second.lines().size(), 0u);
    // Still one copy: the second open accepted the fresh file and moved nothing aside.
    EXPECT_EQ(corruptCopies(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsRecoveryTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill at any write of the very first start: SQLite's own file layer is wrapped so that the
// n-th write or sync of a child process ends it on the spot, as SIGKILL would. The next start
// must find a usable store, never a damaged one, whichever write the kill came before.
namespace killpoint {
// Writes and syncs left until the child dies. It is counted from 1, so install(1) dies before the
// very first one.
int countdown = 0;
// The real file layer, looked up before the wrapper takes its place as the default.
sqlite3_vfs* base = nullptr;

// SQLite allocates szOsFile bytes for each open file and passes them around as an sqlite3_file
// pointer. The head must therefore come first, and the real layer's own object lies directly
// behind it in the same block.
struct File {
    sqlite3_file head;
    // The wrapped file follows, base->szOsFile bytes.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
// Finds the method table of the real file, which differs from the table SQLite sees in head.
const sqlite3_io_methods& real(sqlite3_file* f) { return *self(f)->real()->pMethods; }
void tick() {
    // Called before the real operation, so the n-th write or sync never reaches the file. _exit
    // runs no cleanup, and the code 9 tells this end apart from the child's normal 0. Past zero
    // the counter only goes further down and never fires again.
    if (--countdown == 0) ::_exit(9);
}

// One wrapping table per table of the real layer, with the same entries present.
const sqlite3_io_methods* wrap(const sqlite3_io_methods* m) {
    // The files keep pointers to these tables. Map nodes do not move when others are added, and
    // static storage keeps them alive as long as any connection.
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods> tables;
    // Starting from a copy keeps the version number and any entry the real layer left null. Every
    // method that is present must then be replaced, because a copied one would be called with the
    // wrapper's object instead of its own.
    auto [it, fresh] = tables.try_emplace(m, *m);
    if (!fresh) return &it->second;
    sqlite3_io_methods& w = it->second;
    w.xClose = [](sqlite3_file* f) { return real(f).xClose(self(f)->real()); };
    w.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f).xRead(self(f)->real(), b, n, o); };
    // Only writes and syncs count towards the kill; every other call is passed straight on.
    w.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        tick();
        return real(f).xWrite(self(f)->real(), b, n, o);
    };
    w.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f).xTruncate(self(f)->real(), n); };
    w.xSync = [](sqlite3_file* f, int flags) {
        tick();
        return real(f).xSync(self(f)->real(), flags);
    };
    w.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f).xFileSize(self(f)->real(), n); };
    w.xLock = [](sqlite3_file* f, int l) { return real(f).xLock(self(f)->real(), l); };
    w.xUnlock = [](sqlite3_file* f, int l) { return real(f).xUnlock(self(f)->real(), l); };
    w.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f).xCheckReservedLock(self(f)->real(), r); };
    w.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f).xFileControl(self(f)->real(), op, a); };
    w.xSectorSize = [](sqlite3_file* f) { return real(f).xSectorSize(self(f)->real()); };
    w.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f).xDeviceCharacteristics(self(f)->real()); };
    // SQLite tests for xShmMap to decide whether WAL can use shared memory. Filling it in over a
    // null entry would promise something the real layer cannot do.
    if (m->iVersion >= 2 && m->xShmMap) {
        w.xShmMap = [](sqlite3_file* f, int r, int sz, int e, void volatile** p) { return real(f).xShmMap(self(f)->real(), r, sz, e, p); };
        w.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f).xShmLock(self(f)->real(), o, n, fl); };
        w.xShmBarrier = [](sqlite3_file* f) { real(f).xShmBarrier(self(f)->real()); };
        w.xShmUnmap = [](sqlite3_file* f, int d) { return real(f).xShmUnmap(self(f)->real(), d); };
    }
    // The same care for the memory-mapped reads that came with version 3 of the table.
    if (m->iVersion >= 3 && m->xFetch) {
        w.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f).xFetch(self(f)->real(), o, n, p); };
        w.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f).xUnfetch(self(f)->real(), o, p); };
    }
    return &w;
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* w = self(f);
    // SQLite calls xClose on a file whose pMethods is set, even if the open failed. It therefore
    // starts as null and is set only when the real layer has set its own.
    w->head.pMethods = nullptr;
    int rc = base->xOpen(base, name, w->real(), flags, outFlags);
    if (w->real()->pMethods) w->head.pMethods = wrap(w->real()->pMethods);
    return rc;
}

// In the child only: every connection opened from now on goes through the wrapper.
void install(int n) {
    countdown = n;
    base = sqlite3_vfs_find(nullptr);
    // SQLite keeps the pointer it is given, so the object has to outlive this call.
    static sqlite3_vfs vfs;
    // The copy leaves deleting, access checks and the rest with the real layer; only opening is
    // replaced.
    vfs = *base;
    vfs.zName = "killpoint";
    // Room for the wrapper's head and the real file object behind it; real() depends on this sum.
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = open;
    // The 1 makes it the default, so openSqlitePrefs() picks it up without knowing about it.
    sqlite3_vfs_register(&vfs, 1);
}
}  // namespace killpoint

// Each round forks a child that dies before its n-th write or sync, then opens what is left with
// the ordinary file layer in the parent. The rounds go on until a child gets through the open, the
// write and the close with the countdown still running, so every earlier point has been tried by
// then.
TEST(PrefsKillTest, AKillAtAnyWriteOfTheFirstStartLeavesAUsableStore) {
    log::setQuiet(true);
    int survived = 0;
    for (int n = 1; n < 200 && !survived; ++n) {
        TempDir dir;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killpoint::install(n);
            auto p = openSqlitePrefs(dir.path());
            p->setInt("Player's Apple", 5);
            // Closing the store can write as well, so it is part of the span under test.
            p.reset();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Both planned ends are exits, so a child ended by a signal is a real crash and stops the
        // test.
        ASSERT_TRUE(WIFEXITED(status)) << "write " << n;
        if (WEXITSTATUS(status) == 0) survived = n;

        log::Capture capture;
        bool onDisk = false;
        auto p = openSqlitePrefs(dir.path(), &onDisk);
        // The fallback to memory would also look like a working store, so the test asks whether
        // this one is really on disk.
        EXPECT_TRUE(onDisk) << "write " << n;
        EXPECT_TRUE(corruptCopies(dir.path()).empty()) << "killed before write " << n << " of the first start";
        EXPECT_FALSE(capture.contains(log::Level::Error, "damaged")) << "write " << n;
        // The value is there once its write went through, and nothing else ever is.
        int apple = p->getInt("Player's Apple", -1);
        EXPECT_TRUE(apple == 5 || apple == -1) << apple;
        if (survived) {
            EXPECT_EQ(apple, 5);
        }
    }
    // A value of 1 would mean that no write passed through the wrapper at all, and 0 that all 199
    // rounds ended in a kill.
    EXPECT_GT(survived, 1) << "the wrapper never let the first start finish";
}

TEST(PrefsFallbackTest, UnusableDataDirFallsBackToMemory) {
    log::setQuiet(true);
    TempDir dir;
    // A plain file where the data directory should be.
    fs::path notADir = dir.path() / "blocked";
    // No directory can be created where a plain file stands, so the store cannot open its database
    // here.
    writeFile(notADir, "x");
    log::Capture capture;
    auto p = openSqlitePrefs(notADir);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Error, notADir.string()));
    p->setInt("a", 1);
    EXPECT_EQ(p->getInt("a"), 1);
}

TEST(ProcessPrefsTest, SetPrefsReplacesTheStore) {
    setPrefs(makeMemoryPrefs());
    prefs().setInt("a", 1);
    setPrefs(makeMemoryPrefs());
    EXPECT_FALSE(prefs().hasKey("a"));
    // A null store is allowed: prefs() still gives one that works.
    setPrefs(nullptr);
    prefs().setString("b", "ok");
    EXPECT_EQ(prefs().getString("b"), "ok");
}

TEST(ProcessPrefsTest, AStoreOpenedAsideIsTheStoreOnceItsFirstUseHasWaitedForIt) {
    setPrefs(makeMemoryPrefs());
    prefs().setInt("before", 1);
    std::thread::id openedOn;
    // The opener runs on another thread and prefs() waits for it. That wait is what makes it
    // correct to read openedOn further down, and why the reference to a local is still valid when
    // the opener uses it.
    openPrefsAside([&openedOn] {
        openedOn = std::this_thread::get_id();
        auto store = makeMemoryPrefs();
        store->setInt("saved", 7);
        return store;
    });
    EXPECT_EQ(prefs().getInt("saved"), 7);
    EXPECT_FALSE(prefs().hasKey("before"));
    EXPECT_NE(openedOn, std::this_thread::get_id());
    // A store set while another opens is not replaced by it afterwards.
    openPrefsAside([] {
        auto store = makeMemoryPrefs();
        store->setInt("late", 1);
        return store;
    });
    // This call comes after the opener was started, so its store wins whether the opener has
    // finished or not.
    setPrefs(makeMemoryPrefs());
    prefs().setInt("set", 2);
    EXPECT_FALSE(prefs().hasKey("late"));
    EXPECT_EQ(prefs().getInt("set"), 2);
    // Nothing opened: a fresh memory store.
    openPrefsAside([] { return std::unique_ptr<Prefs>(); });
    EXPECT_FALSE(prefs().hasKey("set"));
    prefs().setString("b", "ok");
    EXPECT_EQ(prefs().getString("b"), "ok");
}

// Sets an environment variable for one scope and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // Remembers whether the variable existed at all, so that an unset one is removed again and
        // not left set to an empty text.
        had_ = old != nullptr;
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv.
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvOverride() {
        if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

TEST(DataDirTest, FollowsXdgDataHome) {
    // Set for the whole test, because the fallback path is built from HOME; the inner overrides
    // end with their own scopes.
    EnvOverride home("HOME", "/home/tester");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/tmp/xdg-test");
        EXPECT_EQ(defaultDataDir(), fs::path("/tmp/xdg-test/spinwood"));
    }
    // Relative and empty values are ignored by the XDG rules.
    for (const char* value : {"relative", ""}) {
        EnvOverride xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(defaultDataDir(), fs::path("/home/tester/.local/share/spinwood")) << value;
    }
}

TEST(DataDirTest, EnsureDirCreatesNestedDirectories) {
    log::setQuiet(true);
    TempDir dir;
    fs::path nested = dir.path() / "a" / "b";
    EXPECT_TRUE(ensureDir(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // An existing directory counts as success, although create_directories itself returns false
    // when it had nothing to create.
    EXPECT_TRUE(ensureDir(nested));
}

}  // namespace
}  // namespace sw
