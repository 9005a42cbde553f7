// The persistent key-value store behind the local save: texts, integers and floats by key, kept
// in memory and written to a SQLite file (WAL mode) by Save, all pending changes in one
// transaction. Getters see values set but not yet saved; a value read with another type's getter
// gives the default. A file that is not a database, or a damaged one, is moved aside to
// "<file>.damaged-<UTC time>" and a fresh store is started, with an error logged. When no file can
// be used at all the store keeps working in memory and Save reports false.
//
// Instances serve tests and tools; the game reaches its one store through Main().
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();  // closes without saving
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    static KeyValueStore& Main();

    // Opens (or creates, with its folder) the file and loads it, replacing what the store held.
    // False when no file could be used; the store then works in memory.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    std::filesystem::path FilePath() const;

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last save in one transaction. False (with an error logged)
    // when they could not be written; they stay pending for the next Save.
    bool Save();

private:
    using Value = std::variant<std::string, std::int64_t, double>;

    void CloseLocked();
    bool OpenLocked(const std::filesystem::path& file);
    // The outcome of trying one file: usable, damaged (to be moved aside), or not usable now.
    enum class Attempt { Opened, Damaged, Failed };
    Attempt TryOpen(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& loaded);
    bool MoveAside(const std::filesystem::path& file);
    enum class Write { Written, Damaged, Failed };
    Write WritePending();
    void Set(std::string_view key, Value value);

    mutable std::mutex mMutex;
    sqlite3* mDb = nullptr;
    std::filesystem::path mFile;
    std::map<std::string, Value, std::less<>> mValues;
    std::set<std::string, std::less<>> mChanged;  // set or deleted since the last save
    bool mClearFile = false;                      // DeleteAll since the last save
};

}  // namespace engine
