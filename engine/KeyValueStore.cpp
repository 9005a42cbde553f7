/*
 * Keeps texts, integers and floats in an in-memory map and mirrors them to one SQLite table. Open
 * reads the whole table into the map; from then on getters and setters touch only the map, and
 * setters also note the key as changed. Save replays those keys against the file in a single
 * transaction and forgets them once it commits. Lookups, changes and file work run under one
 * mutex, which the private helpers expect their caller to hold. A damaged file found while opening
 * or saving is set aside and replaced once, not in a loop.
 */
#include "engine/KeyValueStore.h"

#include "engine/Files.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/Log.h"

namespace engine {
namespace {

// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // A failed prepare stays in mCode, so later binds and steps do nothing and the first error is
    // the one reported.
    Statement(sqlite3* db, const char* sql) : mDb(db) { mCode = sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr); }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return mCode == SQLITE_OK || mCode == SQLITE_ROW || mCode == SQLITE_DONE; }
    int Code() const { return mCode; }
    sqlite3_stmt* Get() const { return mStatement; }
    void BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive the
        // bind. Indexes count from 1.
        if (Ok()) mCode = sqlite3_bind_text(mStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, std::int64_t value) {
        if (Ok()) mCode = sqlite3_bind_int64(mStatement, index, value);
    }
    void BindDouble(int index, double value) {
        if (Ok()) mCode = sqlite3_bind_double(mStatement, index, value);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (!Ok()) return mCode;
        mCode = sqlite3_step(mStatement);
        return mCode;
    }
    // For statements whose rows do not matter. The reset and the cleared bindings let the same
    // statement be bound again for the next key; on failure mCode keeps the step's error for Code
    // and Error.
    bool Run() {
        int code = Step();
        sqlite3_reset(mStatement);
        sqlite3_clear_bindings(mStatement);
        if (code == SQLITE_DONE || code == SQLITE_ROW) mCode = SQLITE_OK;
        return code == SQLITE_DONE || code == SQLITE_ROW;
    }
    // sqlite3_errmsg describes the connection's latest failure, so read this before another
    // statement runs on the same connection.
    std::string Error() const { return sqlite3_errstr(mCode) + std::string(": ") + sqlite3_errmsg(mDb); }

private:
    sqlite3* mDb;
    sqlite3_stmt* mStatement = nullptr;
    int mCode;
};

// The low byte of an extended code is its primary code: 267 & 0xFF is 11, SQLITE_CORRUPT.
// SQLITE_ERROR counts here too, so a database whose prefs table lacks the expected columns is also
// set aside on opening.
bool IsDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

}  // namespace

KeyValueStore::~KeyValueStore() { CloseLocked(); }

KeyValueStore& KeyValueStore::Main() {
    // Created on the first call, which C++ makes thread-safe. It starts with no file, so Open has
    // to come before a Save that should reach the disk.
    static KeyValueStore store;
    return store;
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(mMutex);
    return mDb != nullptr;
}

std::filesystem::path KeyValueStore::FilePath() const {
    std::lock_guard lock(mMutex);
    return mFile;
}

void KeyValueStore::Close() {
    std::lock_guard lock(mMutex);
    CloseLocked();
}

// The caller holds mMutex, except in the destructor. sqlite3_close_v2 accepts a connection that
// still has live statements and frees it when the last one is finalised; TryOpen relies on this,
// since it closes while the failing Statement is still in scope.
void KeyValueStore::CloseLocked() {
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

bool KeyValueStore::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mMutex);
    CloseLocked();
    // Values and pending changes belong to the previous file. Left in place, they would mix with
    // the loaded rows and be written into the new file by the next Save.
    mValues.clear();
    mChanged.clear();
    mClearFile = false;
    mFile = file;
    return OpenLocked(file);
}

namespace {
// SQLite takes an empty file for a new database without a word. A file the store created holds
// at least its table, in the file or still in its write-ahead log; an empty one without a log
// is a store whose values are all gone.
bool IsEmptyFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec) return false;
    std::filesystem::path log = file.string() + "-wal";
    // A missing log sets ec, which counts the same as an empty log.
    auto logSize = std::filesystem::file_size(log, ec);
    return ec || logSize == 0;
}
}  // namespace

bool KeyValueStore::OpenLocked(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("KeyValueStore: cannot create the folder of " + file.string() + ": " + ec.message());
        return false;
    }
    // Only logged, not moved aside: SQLite can build the table in an empty file.
    if (IsEmptyFile(file))
        Log::Error("KeyValueStore: " + file.string() + " is damaged (the file is empty); a fresh store starts in it");
    Attempt attempt = TryOpen(file, mValues);
    if (attempt == Attempt::Damaged) {
        // The move frees the path, so the second try creates a new database. A file that merely
        // could not be opened gives Failed and stays where it is.
        if (!MoveAside(file)) return false;
        attempt = TryOpen(file, mValues);
    }
    return attempt == Attempt::Opened;
}

// Every failing step leaves through `fail`, which closes the connection and empties `loaded`, so a
// half-read table never reaches the caller. The error text is built before that close, because it
// comes from the connection.
KeyValueStore::Attempt KeyValueStore::TryOpen(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& loaded) {
    auto fail = [&](int code, const std::string& what) {
        bool damaged = IsDamage(code);
        Log::Error("KeyValueStore: " + file.string() + (damaged ? " is damaged (" : " cannot be opened (") + what + ")");
        CloseLocked();
        loaded.clear();
        return damaged ? Attempt::Damaged : Attempt::Failed;
    };

    int code = sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open still hands back a handle, which has to be closed.
        std::string what = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(code);
        // Other codes are turned into SQLITE_CANTOPEN so that IsDamage does not take a failed open
        // for damage and have the file moved.
        return fail(code == SQLITE_NOTADB ? code : SQLITE_CANTOPEN, what);
    }
    // Waits up to 1000 ms for another connection's lock before a statement gives SQLITE_BUSY.
    sqlite3_busy_timeout(mDb, 1000);

    {
        Statement wal(mDb, "PRAGMA journal_mode=WAL");
        if (wal.Step() != SQLITE_ROW) return fail(wal.Code(), wal.Error());
    }
    {
        Statement check(mDb, "PRAGMA quick_check");
        int step = check.Step();
        if (step != SQLITE_ROW) return fail(check.Code(), check.Error());
        // A sound file gives the single row "ok"; otherwise the first row describes a problem and
        // becomes the logged text.
        const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
            return fail(SQLITE_CORRUPT, verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed");
    }
    {
        // `value` has no declared type, so SQLite keeps the type that was bound: a float 3.0 comes
        // back as SQLITE_FLOAT, not as an integer, and GetFloat still finds it.
        Statement create(mDb, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
        if (!create.Run()) return fail(create.Code(), create.Error());
    }
    Statement select(mDb, "SELECT key, value FROM prefs");
    int step;
    while ((step = select.Step()) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
        // The length comes from sqlite3_column_bytes, asked after the text, so a key with a zero
        // byte inside is kept whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0)));
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER: loaded[key] = static_cast<std::int64_t>(sqlite3_column_int64(select.Get(), 1)); break;
            case SQLITE_FLOAT: loaded[key] = sqlite3_column_double(select.Get(), 1); break;
            case SQLITE_TEXT: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
                loaded[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 1)));
                break;
            }
            // Nulls and blobs stay out of memory, but their rows remain in the file until the key
            // is set or everything is deleted.
            default: Log::Warning("KeyValueStore: ignoring the value of \"" + key + "\", which is of no known type"); break;
        }
    }
    if (step != SQLITE_DONE) return fail(select.Code(), select.Error());
    return Attempt::Opened;
}

// Call it only with the connection closed; both callers see to that first.
bool KeyValueStore::MoveAside(const std::filesystem::path& file) {
    auto target = MoveDamagedAside(file);
    if (!target) {
        Log::Error("KeyValueStore: cannot move the damaged " + file.string() + " aside");
        return false;
    }
    Log::Error("KeyValueStore: moved the damaged store to " + target->string() + " and started a fresh one");
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mMutex);
    return mValues.find(key) != mValues.end();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key);
    if (it == mValues.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key);
    if (it == mValues.end() || !std::holds_alternative<std::int64_t>(it->second)) return defaultValue;
    return static_cast<int>(std::get<std::int64_t>(it->second));
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key);
    if (it == mValues.end() || !std::holds_alternative<double>(it->second)) return defaultValue;
    return static_cast<float>(std::get<double>(it->second));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    std::lock_guard lock(mMutex);
    mValues.insert_or_assign(std::string(key), std::move(value));
    // The set holds a key once however often it changes; Save writes whatever value the map has by
    // then.
    mChanged.emplace(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, static_cast<std::int64_t>(value)); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, static_cast<double>(value)); }

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key);
    if (it == mValues.end()) return;
    mValues.erase(it);
    // A key in mChanged with no entry in mValues is how WritePending recognises a deletion.
    mChanged.emplace(key);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mMutex);
    mValues.clear();
    // Emptying the table covers the earlier changes. Keys set after this call are marked again and
    // written after the delete, so DeleteAll followed by SetInt("a", 1) leaves just "a".
    mChanged.clear();
    mClearFile = true;
}

bool KeyValueStore::Save() {
    std::lock_guard lock(mMutex);
    if (!mDb) {
        Log::Error("KeyValueStore: no store file is open; the changes stay in memory");
        return false;
    }
    if (mChanged.empty() && !mClearFile) return true;
    Write result = WritePending();
    if (result == Write::Damaged) {
        // The file went bad under us: set it aside and write everything to a fresh one.
        CloseLocked();
        // Loaded into a throwaway map, since mValues now holds the only full copy of the data.
        std::map<std::string, Value, std::less<>> fresh;
        if (MoveAside(mFile) && TryOpen(mFile, fresh) == Attempt::Opened) {
            // The new file has none of the values, so every key becomes pending. If this write
            // fails as well, the next Save still writes the full store.
            mClearFile = true;
            for (const auto& [key, value] : mValues) mChanged.insert(key);
            result = WritePending();
        }
    }
    if (result != Write::Written) return false;
    mChanged.clear();
    mClearFile = false;
    return true;
}

// Leaves mChanged and mClearFile alone; Save resets them only after a commit, so a failed write
// loses no pending change.
KeyValueStore::Write KeyValueStore::WritePending() {
    auto fail = [&](const Statement& statement) {
        Log::Error("KeyValueStore: cannot save " + mFile.string() + ": " + statement.Error());
        int code = statement.Code();
        // Without the rollback the connection would stay inside the transaction and the next BEGIN
        // would fail. Its own result is ignored, as SQLite may already have rolled back by itself.
        Statement rollback(mDb, "ROLLBACK");
        rollback.Run();
        return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT ? Write::Damaged : Write::Failed;
    };
    // IMMEDIATE takes the write lock now, so a busy file fails here, before any row has changed
    // and with nothing to roll back.
    Statement begin(mDb, "BEGIN IMMEDIATE");
    if (!begin.Run()) {
        Log::Error("KeyValueStore: cannot save " + mFile.string() + ": " + begin.Error());
        return (begin.Code() & 0xFF) == SQLITE_NOTADB || (begin.Code() & 0xFF) == SQLITE_CORRUPT ? Write::Damaged : Write::Failed;
    }
    if (mClearFile) {
        Statement clear(mDb, "DELETE FROM prefs");
        if (!clear.Run()) return fail(clear);
    }
    Statement upsert(mDb, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement remove(mDb, "DELETE FROM prefs WHERE key = ?1");
    for (const std::string& key : mChanged) {
        auto it = mValues.find(key);
        if (it == mValues.end()) {
            remove.BindText(1, key);
            if (!remove.Run()) return fail(remove);
            continue;
        }
        upsert.BindText(1, key);
        if (auto* text = std::get_if<std::string>(&it->second)) upsert.BindText(2, *text);
        else if (auto* number = std::get_if<std::int64_t>(&it->second)) upsert.BindInt(2, *number);
        else upsert.BindDouble(2, std::get<double>(it->second));
        if (!upsert.Run()) return fail(upsert);
    }
    Statement commit(mDb, "COMMIT");
    if (!commit.Run()) return fail(commit);
    return Write::Written;
}

}  // namespace engine
