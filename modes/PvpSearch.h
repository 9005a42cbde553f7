// The versus lobby's opponent search as plain steps, with no window or network: the lobby's
// routine sends what a step asks for and hands the answer to the next step.
//
//   PvpSearch search(model->PvPPoint, model->ID, records, DateTime::Now());
//   auto next = search.OnBoard(answer.Entries, pick);   // AskBoard again, AskOpponent or NotFound
//
// The window of accepted point differences (own − candidate's) starts at ±25 and doubles after
// every empty answer, ten windows in all. Players met less than an hour ago are dropped (one
// candidate per record) until the first drop; if that empties every window the search runs the
// ten windows once more without the rule, then gives up. A candidate whose data is refused or
// holds no versus deck is dropped for the rest of the search.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/PlayerRecords.h"
#include "engine/DateTime.h"
#include "modes/LeaderBoardAnswer.h"

class PvpSearch {
public:
    enum class Next { AskBoard, AskOpponent, NotFound };
    static constexpr int kFirstWindow = 25;
    static constexpr int kWindowCount = 10;
    static constexpr int kBoardSize = 100;

    // `records` in the player model's order; `now` local.
    PvpSearch(int ownPoint, std::string ownId, std::vector<PVPRecordData> records, engine::DateTime now);

    // The next step before any answer.
    Next Begin();
    // The board around the player answered: the candidates of the current window, one picked
    // with `pick(count)` (in [0, count)), or the next window.
    Next OnBoard(const std::vector<LeaderBoardEntry>& entries, const std::function<int(int)>& pick);
    // The opponent's data was refused, or holds no usable deck: drop that player, ask again.
    Next OnOpponentUnusable();

    const std::optional<LeaderBoardEntry>& Picked() const { return mPicked; }
    int LowValue() const { return mLowValue; }
    int HighValue() const { return mHighValue; }
    int SearchCount() const { return mSearchCount; }
    bool IsRemoveUser() const { return mIsRemoveUser; }
    int LastCandidateCount() const { return mLastCandidateCount; }

    // An opponent's versus deck is usable when it holds at least one card.
    static bool IsUsableDeck(const std::vector<int>* deck);

private:
    Next Decide();

    int mOwnPoint;
    std::string mOwnId;
    std::vector<PVPRecordData> mRecords;
    engine::DateTime mNow;
    int mLowValue = -kFirstWindow;
    int mHighValue = kFirstWindow;
    int mSearchCount = 0;
    bool mIsRemoveUser = false;
    bool mWindowsReset = false;
    int mLastCandidateCount = 0;
    std::set<std::string> mDropped;   // ids refused or without a deck
    std::optional<LeaderBoardEntry> mPicked;
};
