/*
 * Runs a table build on its own thread and hands back the outcome, with the set attached only on
 * success.
 */
#include "data/TableLoadWorker.h"

#include <chrono>
#include <exception>

TableLoadWorker::Result TableLoadWorker::Build(const DataAssets& assets) {
    auto set = std::make_shared<TableSet>();
    Result result;
    try {
        result.outcome = BuildTableSet(assets, *set);
    } catch (const std::exception& e) {
        // An exception becomes a failed outcome, so Take() need not handle a throw from
        // BuildTableSet.
        result.outcome = LoadOutcome::Failure({}, 0, e.what());
    }
    if (result.outcome.ok) result.set = std::move(set);
    return result;
}

void TableLoadWorker::Start(DataAssets assets) {
    // A build still running is waited for; its untaken result is then dropped.
    Wait();
    mFuture = std::async(std::launch::async, [texts = std::move(assets)] { return Build(texts); });
}

bool TableLoadWorker::Finished() const {
    return mFuture.valid() && mFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Needs a started worker; blocks until it is done, and get() empties the future, so a second
// Take() needs another Start().
TableLoadWorker::Result TableLoadWorker::Take() { return mFuture.get(); }
