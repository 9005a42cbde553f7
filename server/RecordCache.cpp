#include "server/RecordCache.h"

namespace server {

namespace {
size_t TextBytes(const KeptEntries& entries) {
    size_t bytes = 0;
    for (const auto& [key, entry] : entries) bytes += key.size() + (entry.text ? entry.text->size() : 0);
    return bytes;
}
}  // namespace

void RecordCache::Drop(std::unordered_map<int64_t, Kept>::iterator it) {
    mBytes -= it->second.bytes;
    mPlayers.erase(it);
}

std::optional<KeptEntries> RecordCache::CheckOut(int64_t accountId, int64_t version) {
    std::lock_guard lock(mMutex);
    auto it = mPlayers.find(accountId);
    if (it == mPlayers.end()) return std::nullopt;
    // Newer ones stay for the calls after this one (a read on an older snapshot); older ones are stale.
    if (it->second.version > version) return std::nullopt;
    std::optional<KeptEntries> entries;
    if (it->second.version == version) entries = std::move(it->second.entries);
    Drop(it);
    return entries;
}

void RecordCache::Return(int64_t accountId, int64_t version, KeptEntries entries) {
    const size_t bytes = TextBytes(entries);
    std::lock_guard lock(mMutex);
    if (auto it = mPlayers.find(accountId); it != mPlayers.end()) {
        if (it->second.version >= version) return;
        Drop(it);
    }
    if (bytes > mMaxBytes) return;
    // Full: kept players give way; each is read from storage again when it next calls.
    while (mBytes + bytes > mMaxBytes && !mPlayers.empty()) Drop(mPlayers.begin());
    mPlayers.emplace(accountId, Kept{version, std::move(entries), bytes});
    mBytes += bytes;
}

size_t RecordCache::Players() const {
    std::lock_guard lock(mMutex);
    return mPlayers.size();
}

}  // namespace server
