/*
 * Runs KeyValueStore against real SQLite files in a temporary folder. Sets and deletes show in the
 * getters at once but reach the file only through Save, so several tests save and then open a
 * second store on the same path to see what was kept. Open moves a damaged file aside and starts a
 * new one in its place. When the path cannot be used at all, Open fails but the store goes on
 * working in memory.
 */
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Each test gets an empty folder of its own.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(99);
        // Process id and test name together keep runs side by side out of each other's folders.
        mFolder = fs::temp_directory_path() / ("brackmoor-kv-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears what an earlier run with the same id may have left. The folder is not
        // created, so a test that writes the file by hand must make it first.
        fs::remove_all(mFolder);
    }
    // Stores are locals of the test bodies, so they are closed before their files are deleted.
    void TearDown() override { fs::remove_all(mFolder); }

    // Neither folder on this path exists at the start, so Open has to create them.
    fs::path File() const { return mFolder / "save" / "prefs.db"; }
    // Skips SQLite's -wal and -shm side files so that one damaged store counts once. The folder
    // must exist by now, or the iterator throws.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(File().parent_path()))
            if (entry.path().filename().string().starts_with("prefs.db.damaged-") &&
                !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }

    fs::path mFolder;
};
}  // namespace

TEST_F(KeyValueStoreTest, SavedValuesSurviveAReopen) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(File()));
        // The quote and the SQL after it must come back unchanged; pasted into a statement, the
        // quote would end the string early.
        store.SetString("GameSaveData_UserID", "player'); DROP TABLE prefs;--");
        store.SetInt("GameSaveData_QuicklySpeed", 2);
        store.SetFloat("Volume", 0.75f);
        store.SetString("Gone", "x");
        // Set and deleted before any save, so the later change to a key must win within one batch.
        store.DeleteKey("Gone");
        ASSERT_TRUE(store.Save());
        // Comes after the save, and leaving the scope closes the store without another.
        store.SetString("Unsaved", "lost on close");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetString("GameSaveData_UserID"), "player'); DROP TABLE prefs;--");
    EXPECT_EQ(store.GetInt("GameSaveData_QuicklySpeed"), 2);
    EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_FALSE(store.HasKey("Unsaved"));
}

TEST_F(KeyValueStoreTest, UnsavedChangesAreVisibleAndTypesAreKeptApart) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("Level", 3);
    store.SetString("Name", "Mira");
    EXPECT_TRUE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("Name", "none"), "Mira");
    // Another type's getter gives its default.
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    // The stored 3 is not converted to 3.0; a getter of another type treats the key as missing.
    EXPECT_EQ(store.GetFloat("Level", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("Missing", 7), 7);

    ASSERT_TRUE(store.Save());
    // The clear and the set that follows go into one save, and their order matters: clearing last
    // would lose "After".
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
    store.SetInt("After", 1);
    ASSERT_TRUE(store.Save());

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_FALSE(reopened.HasKey("Name"));
    EXPECT_EQ(reopened.GetInt("After"), 1);
}

TEST_F(KeyValueStoreTest, ASaveIsOneTransaction) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Save());

    // Hold a write lock from another connection: the save must fail as a whole and keep its changes.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write. SQLite allows one
    // writer at a time, so the store can still read but not save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("A", 2);
    store.SetInt("B", 3);
    {
        LogCapture capture;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot save"));
    }
    // Frees the lock; the second save below could not succeed while it is held.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed save keeps its changes pending: A already reads 2, and the next Save writes both
    // A and B without their being set again.
    EXPECT_EQ(store.GetInt("A"), 2);
    ASSERT_TRUE(store.Save());

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.GetInt("A"), 2);
    EXPECT_EQ(reopened.GetInt("B"), 3);
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    fs::create_directories(File().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(File()) << "this is not a database, just some text that happens to be here";
    LogCapture capture;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(File()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved the damaged store"));
    ASSERT_EQ(DamagedCopies().size(), 1u);
    // The copy must hold the original content, so that whatever was in the file can still be
    // recovered by hand.
    std::ifstream kept(DamagedCopies()[0]);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "this is not a database, just some text that happens to be here");

    store.SetInt("Fresh", 1);
    EXPECT_TRUE(store.Save());
    KeyValueStore reopened;
    EXPECT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.GetInt("Fresh"), 1);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsLoggedAsDamagedButANewOrUnflushedStoreIsNot) {
    {
        LogCapture capture;
        KeyValueStore fresh;
        EXPECT_TRUE(fresh.Open(File()));   // no file yet: a new store, nothing to say
        fresh.SetInt("A", 1);
        EXPECT_TRUE(fresh.Save());
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "damaged"));
    }
    {
        // Still open: its values may sit in the write-ahead log beside an empty file.
        KeyValueStore again;
        LogCapture capture;
        EXPECT_TRUE(again.Open(File()));
        EXPECT_EQ(again.GetInt("A"), 1);
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "damaged"));
    }
    // Cuts the file to zero bytes. SQLite takes an empty file for a new database and would report
    // nothing, so Open has to notice this case itself.
    std::ofstream(File(), std::ios::trunc).close();
    std::error_code ec;
    // The write-ahead log has to go too, because an empty file with a log beside it can be a store
    // whose values are not yet flushed. The error_code form keeps a failure from throwing.
    fs::remove(File().string() + "-wal", ec);
    LogCapture capture;
    KeyValueStore emptied;
    EXPECT_TRUE(emptied.Open(File()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is damaged (the file is empty)"));
    EXPECT_FALSE(emptied.HasKey("A"));
}

TEST_F(KeyValueStoreTest, ACorruptDatabaseIsMovedAsideAndReplaced) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(File()));
        // About 50000 bytes of values, enough to spread over many pages.
        for (int i = 0; i < 500; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.Save());
    }
    // Scribble over the pages after the header page.
    auto size = fs::file_size(File());
    ASSERT_GT(size, 8192u);
    {
        // Opening for both in and out keeps the content; out alone would empty the file.
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Leaves the first 4096 bytes intact, so the file still begins like a database and the
        // damage lies deeper, from there to byte 16384.
        file.seekp(4096);
        std::string junk(4096 * 3, '\x5A');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture capture;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(File()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "damaged"));
    EXPECT_EQ(DamagedCopies().size(), 1u);
    // The store is replaced as a whole; no old key is carried over.
    EXPECT_FALSE(store.HasKey("Key1"));
    store.SetInt("Fresh", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(KeyValueStoreTest, AnUnusablePathKeepsTheStoreInMemory) {
    fs::create_directories(File());  // a folder where the file should be
    LogCapture capture;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(File()));
    EXPECT_TRUE(fs::is_directory(File()));  // never moved aside: it is not a damaged store
    EXPECT_GE(capture.Count(LogLevel::Error), 1);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4);
    // Values set in memory can be read back, but Save must admit that they went nowhere.
    EXPECT_FALSE(store.Save());
}
