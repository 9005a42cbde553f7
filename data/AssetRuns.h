// Numbers kept per asset of a table set (the text line of each row, the ids a table hides): one run
// of a shared list for each asset, so a small table adds no allocation of its own to a load.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class AssetRuns {
public:
    // The asset's numbers, in the order they were added (empty for an asset without a run).
    std::span<const int> Of(std::string_view asset) const {
        const Run* run = Find(asset);
        return run ? std::span<const int>(mValues.data() + run->offset, run->count) : std::span<const int>();
    }
    bool Has(std::string_view asset) const { return Find(asset) != nullptr; }

    // Starts the asset's run anew, with room for `expected` numbers, and returns the list to
    // append them to; End closes it. `asset` must outlive the set (the builder's asset names do).
    std::vector<int>& Begin(std::string_view asset, std::size_t expected) {
        mOpen = Find(asset);
        if (!mOpen) {
            mOpen = mRunCount < mRuns.size() ? &mRuns[mRunCount++] : &mOverflow.emplace_back();
            mOpen->asset = asset;
        }
        mOpen->offset = static_cast<std::uint32_t>(mValues.size());
        const std::size_t wanted = mValues.size() + expected;
        if (wanted > mValues.capacity()) mValues.reserve(std::max(wanted, 2 * mValues.capacity()));
        return mValues;
    }
    void End() {
        mOpen->count = static_cast<std::uint32_t>(mValues.size() - mOpen->offset);
        mOpen = nullptr;
    }

private:
    struct Run {
        std::string_view asset;
        std::uint32_t offset = 0;
        std::uint32_t count = 0;
    };
    const Run* Find(std::string_view asset) const {
        for (std::size_t i = 0; i < mRunCount; ++i)
            if (mRuns[i].asset == asset) return &mRuns[i];
        for (const Run& run : mOverflow)
            if (run.asset == asset) return &run;
        return nullptr;
    }
    Run* Find(std::string_view asset) {
        return const_cast<Run*>(static_cast<const AssetRuns*>(this)->Find(asset));
    }

    std::vector<int> mValues;
    std::array<Run, 48> mRuns{};  // the data bundle's tables, without a list of their own
    std::size_t mRunCount = 0;
    std::vector<Run> mOverflow;
    Run* mOpen = nullptr;
};
