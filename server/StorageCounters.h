// Process-wide counts of the storage's trouble, for GET /metrics: every storage error raised, and
// every transaction run again after a conflict (an engine with optimistic transactions retries
// them; SQLite's one writer never does, so that count stays 0 on it).
#pragma once
#include <atomic>
#include <cstdint>

namespace server {

struct StorageCounters {
    std::atomic<uint64_t> errors{0};
    std::atomic<uint64_t> retries{0};
};

StorageCounters& ProcessStorageCounters();

}  // namespace server
