/*
 * Picks a versus opponent by filtering leaderboard entries through a window of point differences
 * that widens until someone fits. Each step returns what the caller has to ask for next, and the
 * answer to that request goes into the following step. The window, the search count and the
 * dropped ids carry over between calls.
 */
#include "modes/PvpSearch.h"

#include <algorithm>

#include "engine/Log.h"

PvpSearch::PvpSearch(int ownPoint, std::string ownId, std::vector<PVPRecordData> records, engine::DateTime now)
    : mOwnPoint(ownPoint), mOwnId(std::move(ownId)), mRecords(std::move(records)), mNow(now) {}

PvpSearch::Next PvpSearch::Begin() { return Decide(); }

PvpSearch::Next PvpSearch::Decide() {
    // Windows run from ±25 to ±12800 (25 doubled nine times); the tenth empty answer brings the
    // count to 10.
    if (mSearchCount >= kWindowCount) {
        // The windows run a second time only when a recently met player was dropped.
        if (!mIsRemoveUser || mWindowsReset) return Next::NotFound;
        mWindowsReset = true;
        mLowValue = -kFirstWindow;
        mHighValue = kFirstWindow;
        mSearchCount = 0;
    }
    return Next::AskBoard;
}

PvpSearch::Next PvpSearch::OnBoard(const std::vector<LeaderBoardEntry>& entries, const std::function<int(int)>& pick) {
    std::vector<LeaderBoardEntry> candidates;
    for (const auto& entry : entries) {
        if (entry.DisplayName.empty() || entry.PlayFabId.empty() || entry.PlayFabId == mOwnId) continue;
        if (mDropped.count(entry.PlayFabId)) continue;
        // Widened before subtracting so that extreme points cannot overflow. With 1000 own points,
        // a rival at 1026 gives -26: outside ±25, inside ±50.
        const long long d = static_cast<long long>(mOwnPoint) - entry.StatValue;
        if (d >= mLowValue && d <= mHighValue) candidates.push_back(entry);
    }
    // Tested once before the loop, so one board can lose several met players, while later boards
    // skip the rule.
    if (!mIsRemoveUser) {
        for (const auto& record : mRecords) {
            if ((mNow - record.PlayTime.ToLocalTime()).TotalHours() >= 1.0) continue;
            auto met = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const LeaderBoardEntry& c) { return c.DisplayName == record.Nickname; });
            if (met == candidates.end()) continue;
            candidates.erase(met);
            mIsRemoveUser = true;
        }
    }
    mLastCandidateCount = static_cast<int>(candidates.size());
    engine::Log::Message("Count = " + std::to_string(mLastCandidateCount));
    if (candidates.empty()) {
        mLowValue *= 2;
        mHighValue *= 2;
        ++mSearchCount;
        return Decide();
    }
    const int count = static_cast<int>(candidates.size());
    const int k = std::clamp(pick ? pick(count) : 0, 0, count - 1);
    mPicked = candidates[k];
    return Next::AskOpponent;
}

PvpSearch::Next PvpSearch::OnOpponentUnusable() {
    if (mPicked) mDropped.insert(mPicked->PlayFabId);
    mPicked.reset();
    // The search count is unchanged, so the same window is asked again without that player.
    return Decide();
}

bool PvpSearch::IsUsableDeck(const std::vector<int>* deck) {
    return deck && std::any_of(deck->begin(), deck->end(), [](int id) { return id > 0; });
}
