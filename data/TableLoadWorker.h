// One background parse of the data bundle's texts into a fresh table set.
#pragma once
#include <future>
#include <memory>

#include "data/LoadOutcome.h"
#include "data/TableSet.h"
#include "data/TableSetBuilder.h"

class TableLoadWorker {
public:
    struct Result {
        LoadOutcome outcome;
        std::shared_ptr<const TableSet> set;  // null unless the outcome is ok
    };

    TableLoadWorker() = default;
    TableLoadWorker(const TableLoadWorker&) = delete;
    TableLoadWorker& operator=(const TableLoadWorker&) = delete;
    ~TableLoadWorker() { Wait(); }

    // Starts parsing on a worker thread; the worker owns the texts it reads.
    void Start(DataAssets assets);
    bool Running() const { return mFuture.valid(); }
    bool Finished() const;
    // The result of a finished worker; afterwards it is no longer running.
    Result Take();
    void Wait() {
        if (mFuture.valid()) mFuture.wait();
    }

    static Result Build(const DataAssets& assets);

private:
    std::future<Result> mFuture;
};
