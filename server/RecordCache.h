// Players' user data kept parsed between calls, so that a call parses only what changed since.
// A call checks its player's records out at the user-data version its transaction reads, owns
// them while it runs, and returns them only once its transaction has committed (a rollback drops
// them). Records kept at another version are stale (another process or tool wrote) and are
// dropped; a player whose records are checked out by a call running beside is read from storage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace server {

struct KeptUserData {
    std::optional<std::string> text;                    // nullopt: the key is absent
    std::shared_ptr<nlohmann::json> parsed;             // made on the first JSON read
    bool parseTried = false;
};
using KeptEntries = std::map<std::string, KeptUserData, std::less<>>;

class RecordCache {
public:
    // Bounded by the stored text the kept players' records hold (their parsed form weighs a few
    // times more); past it, kept players give way and are read from storage again.
    explicit RecordCache(size_t maxTextBytes = 16u << 20) : mMaxBytes(maxTextBytes) {}

    // The player's records when kept at `version`, taken out of the cache.
    std::optional<KeptEntries> CheckOut(int64_t accountId, int64_t version);
    // Keeps them at `version` unless newer ones are kept already.
    void Return(int64_t accountId, int64_t version, KeptEntries entries);
    size_t Players() const;

private:
    struct Kept {
        int64_t version = 0;
        KeptEntries entries;
        size_t bytes = 0;
    };
    void Drop(std::unordered_map<int64_t, Kept>::iterator it);

    mutable std::mutex mMutex;
    std::unordered_map<int64_t, Kept> mPlayers;
    size_t mBytes = 0;
    size_t mMaxBytes;
};

}  // namespace server
