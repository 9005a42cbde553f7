/*
 * Plays the versus opponent search by hand, with no backend behind it: a test hands board answers
 * to the search and checks which step it asks for next. Begin comes first and asks for a board;
 * OnBoard then either widens the window, names an opponent to look up or ends the search, and
 * OnOpponentUnusable sends a refused pick back to the board. The clock is a fixed moment and the
 * draw is a function passed in, so the outcome does not depend on the time of day or on chance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/PvpSearch.h"

using engine::DateTime;
using engine::TimeSpan;
using Next = PvpSearch::Next;

namespace {

const DateTime kNow(2026, 3, 18, 12, 0, 0, engine::DateTimeKind::Local);

// The time is counted back from the same moment the search is given, then turned into UTC. With 59
// minutes the record says 11:01 local time, expressed in UTC, so the result holds in whatever time
// zone the tests run.
PVPRecordData MetAgo(const std::string& nickname, int minutes) {
    PVPRecordData record;
    record.Nickname = nickname;
    record.PlayTime = (kNow - TimeSpan(0, minutes, 0)).ToUniversalTime();
    return record;
}

// Replaces the draw with index 0, so the pick is the first candidate in board order that the
// filters left.
int First(int) { return 0; }

// One answer of the board around a player at 1000 points, in the first window (±25).
struct FilterCase {
    const char* what;
    std::vector<LeaderBoardEntry> board;
    std::vector<PVPRecordData> records;
    const char* picked;   // the id picked first, or "" for the next window
};

class PvpSearchFilter : public ::testing::TestWithParam<FilterCase> {};

// With nobody left, the same OnBoard call already widens the window, so the bounds read 50 and -50
// straight after it. The other branch asserts the step first, because Picked is dereferenced on
// the next line.
TEST_P(PvpSearchFilter, TheFirstWindowsCandidates) {
    const auto& c = GetParam();
    PvpSearch search(1000, "own", c.records, kNow);
    ASSERT_EQ(search.Begin(), Next::AskBoard);
    const Next next = search.OnBoard(c.board, First);
    if (std::string(c.picked).empty()) {
        EXPECT_EQ(next, Next::AskBoard) << c.what;
        EXPECT_EQ(search.HighValue(), 50) << c.what;
        EXPECT_EQ(search.LowValue(), -50) << c.what;
    } else {
        ASSERT_EQ(next, Next::AskOpponent) << c.what;
        EXPECT_EQ(search.Picked()->PlayFabId, c.picked) << c.what;
    }
}

// The bounds are inclusive: 975 is 25 below 1000 and stays, 974 is 26 below and goes. A meeting
// counts for less than 60 minutes, and one record removes one entry of that name, so two records
// are needed to remove both Rivals and leave "x". The cases are named by index because a test name
// may not hold the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, PvpSearchFilter,
    ::testing::Values(
        FilterCase{"25 below is in", {{"Low", "low", 0, 975}}, {}, "low"},
        FilterCase{"25 above is in", {{"High", "high", 0, 1025}}, {}, "high"},
        FilterCase{"26 below is out", {{"Low", "low", 0, 974}}, {}, ""},
        FilterCase{"26 above is out", {{"High", "high", 0, 1026}}, {}, ""},
        FilterCase{"an empty name is never picked", {{"", "nameless", 0, 1000}, {"B", "b", 1, 1010}}, {}, "b"},
        FilterCase{"the own id is never picked, whatever the name", {{"Me", "own", 0, 1000}, {"Me", "twin", 1, 1000}}, {},
                   "twin"},
        FilterCase{"met 59 minutes ago: the first of that name dropped",
                   {{"Rival", "r1", 0, 1000}, {"Rival", "r2", 1, 1000}}, {MetAgo("Rival", 59)}, "r2"},
        FilterCase{"met 60 minutes ago: nobody dropped", {{"Rival", "r1", 0, 1000}}, {MetAgo("Rival", 60)}, "r1"},
        FilterCase{"each record drops one candidate", {{"Rival", "r1", 0, 1000}, {"Rival", "r2", 1, 1000}, {"X", "x", 2, 990}},
                   {MetAgo("Rival", 5), MetAgo("Rival", 10)}, "x"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PvpSearch, TheTenWindowsDoubleThenNobodyFoundEndsTheSearch) {
    PvpSearch search(1000, "own", {}, kNow);
    ASSERT_EQ(search.Begin(), Next::AskBoard);
    std::vector<int> windows;
    Next next = Next::AskBoard;
    // The window is noted before the answer is given, so the list holds the windows that were
    // really asked: 25 doubled nine times is 12800. The limit of 20 stops the loop if the search
    // should never end.
    for (int i = 0; i < 20 && next == Next::AskBoard; ++i) {
        windows.push_back(search.HighValue());
        next = search.OnBoard({}, First);
    }
    EXPECT_EQ(windows, (std::vector<int>{25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800}));
    EXPECT_EQ(next, Next::NotFound);
}

// The first answer loses its one candidate to the 30-minute-old record, so the window grows to 50
// and the removal is marked as spent. The same board then yields the same player, although the
// record is still recent.
TEST(PvpSearch, ALoneRecentlyMetCandidateIsPickedAfterWidening) {
    PvpSearch search(1000, "own", {MetAgo("Rival", 30)}, kNow);
    search.Begin();
    const std::vector<LeaderBoardEntry> board{{"Rival", "r", 0, 1000}};
    EXPECT_EQ(search.OnBoard(board, First), Next::AskBoard);
    EXPECT_TRUE(search.IsRemoveUser());
    EXPECT_EQ(search.HighValue(), 50);
    ASSERT_EQ(search.OnBoard(board, First), Next::AskOpponent) << "the rule applies once per search";
    EXPECT_EQ(search.Picked()->PlayFabId, "r");
}

TEST(PvpSearch, AfterOneResetOfTheWindowsTheSearchGivesUp) {
    // The only player is met recently and then refused: the windows run once more, then end.
    PvpSearch search(1000, "own", {MetAgo("Rival", 30)}, kNow);
    search.Begin();
    const std::vector<LeaderBoardEntry> board{{"Rival", "r", 0, 1000}};
    EXPECT_EQ(search.OnBoard(board, First), Next::AskBoard);
    ASSERT_EQ(search.OnBoard(board, First), Next::AskOpponent);
    // A refusal asks again in the current window instead of widening it. That leaves 50 to 12800,
    // nine windows, before the reset starts again at 25 for ten more.
    EXPECT_EQ(search.OnOpponentUnusable(), Next::AskBoard);
    int asks = 0;
    Next next = Next::AskBoard;
    while (next == Next::AskBoard && asks < 100) {
        next = search.OnBoard(board, First);
        ++asks;
    }
    EXPECT_EQ(next, Next::NotFound);
    EXPECT_EQ(asks, 9 + 10) << "the rest of the first pass, then one full second pass";
}

TEST(PvpSearch, AnUnusableOpponentIsDroppedAndAnotherPicked) {
    PvpSearch search(1000, "own", {}, kNow);
    search.Begin();
    const std::vector<LeaderBoardEntry> board{{"Deckless", "d", 0, 1000}, {"Full", "f", 1, 1000}};
    ASSERT_EQ(search.OnBoard(board, First), Next::AskOpponent);
    EXPECT_EQ(search.Picked()->PlayFabId, "d");
    // The refused player has to be remembered by the search: the board given next still lists "d"
    // first, and the draw still takes index 0, yet "f" comes out.
    EXPECT_EQ(search.OnOpponentUnusable(), Next::AskBoard);
    ASSERT_EQ(search.OnBoard(board, First), Next::AskOpponent);
    EXPECT_EQ(search.Picked()->PlayFabId, "f");

    // A deck counts as usable from its first non-zero entry, so {0, 7} passes while a null
    // pointer, an empty list and all zeros do not.
    const std::vector<int> empty, zeros{0, 0, 0}, one{0, 7};
    EXPECT_FALSE(PvpSearch::IsUsableDeck(nullptr));
    EXPECT_FALSE(PvpSearch::IsUsableDeck(&empty));
    EXPECT_FALSE(PvpSearch::IsUsableDeck(&zeros));
    EXPECT_TRUE(PvpSearch::IsUsableDeck(&one));
}

TEST(PvpSearch, ThePickIsTheDrawnIndexAmongTheCandidates) {
    PvpSearch search(1000, "own", {}, kNow);
    search.Begin();
    const std::vector<LeaderBoardEntry> board{{"A", "a", 0, 1000}, {"Far", "far", 1, 2000}, {"B", "b", 2, 990}};
    int asked = 0;
    // The draw is told how many candidates are left, not how long the board is. "Far" is 1000
    // points away and drops out, so the count is 2 and index 1 means "b"; on the unfiltered board
    // it would have been "far".
    auto last = [&](int count) { asked = count; return count - 1; };
    ASSERT_EQ(search.OnBoard(board, last), Next::AskOpponent);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(search.Picked()->PlayFabId, "b");
}

}  // namespace
