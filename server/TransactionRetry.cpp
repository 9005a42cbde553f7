/*
 * Handles a lost transaction attempt: it either sleeps so that the caller can try again, or gives
 * up by throwing.
 */
#include "server/TransactionRetry.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "server/StorageCounters.h"

namespace server::detail {

void AfterConflict(int attempt, const TransactionConflict& conflict) {
    if (attempt >= kMaxTransactionAttempts)
        throw DatabaseError(std::string("the transaction kept conflicting with others: ") + conflict.what());
    ProcessStorageCounters().retries.fetch_add(1, std::memory_order_relaxed);
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 waits at most 2 ms and attempt 3 at most 8 ms; the cap holds from attempt 6.
    const int ceilingMs = 1 << std::min(attempt, 6);   // up to 64 ms
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, ceilingMs * 1000)(random)));
}

}  // namespace server::detail
