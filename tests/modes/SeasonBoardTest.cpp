/*
 * Checks the season boards in two layers. The rules are tested as plain functions that receive the
 * times, entries and rewards they judge, so the edges of a reset can be hit to the minute. The
 * board component is then tested on the in-process backend, where Bind has to connect it to its
 * controls before Load runs its loading coroutine. The end of the reset window that the board
 * stores in the save is the same value the countdown rules take as their stored time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "framework/TemplateKit.h"
#include "modes/SeasonBoard.h"
#include "modes/SeasonBoardRules.h"
#include "modes/SeasonBoardTemplates.h"
#include "tests/modes/ModeBackendFixture.h"

using namespace engine;
using namespace SeasonBoardRules;

namespace {

const DateTime kReset(2026, 3, 23, 0, 0, 0, DateTimeKind::Local);

// The countdown's text and flag at one moment before or after a reset, RankInitTime 30.
struct CountdownCase {
    const char* what;
    // Negative once the reset has passed: -10 minutes puts the moment at 00:10 on the reset day.
    TimeSpan untilReset;          // season end - now
    bool storedAhead;             // a stored window end (reset + 30 min) exists
    const char* text;
    bool isInitTime;
};

class SeasonBoardRulesTest : public ::testing::TestWithParam<CountdownCase> {
protected:
    // The expected texts are the English ones from the string table, so the table needs its asset
    // folder and the language has to be set before a case runs.
    void SetUp() override {
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
    }
};

TEST_P(SeasonBoardRulesTest, CountdownTextAndResetWindow) {
    const auto& c = GetParam();
    const DateTime now = kReset - c.untilReset;
    std::optional<DateTime> stored;
    // The stored time is the end of the reset window, not the reset itself: midnight plus 30
    // minutes gives 00:30.
    if (c.storedAhead) stored = kReset.AddMinutes(30);
    const auto countdown = CountdownAt(kReset, now, stored, false, 30);
    EXPECT_EQ(countdown.Text, c.text) << c.what;
    EXPECT_EQ(countdown.IsInitTime, c.isInitTime) << c.what;
}

// From a day upwards the text counts started days, so 1 day and 1 minute reads 2, as do exactly 2
// days. Below that it shows the span, without the hours when there are none, and it stops at 00:00
// after the reset. The flag is set from 30 minutes before the reset, that minute included;
// afterwards it holds while the stored end is ahead, as 00:30 is at 00:10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonBoardRulesTest,
    ::testing::Values(
        CountdownCase{"one day and a minute rounds up", TimeSpan(1, 0, 1, 0), true, "Time left: Day - 2", false},
        CountdownCase{"two days exactly", TimeSpan(2, 0, 0, 0), true, "Time left: Day - 2", false},
        CountdownCase{"23 hours: the span", TimeSpan(23, 0, 0), true, "Time left: 23:00:00", false},
        CountdownCase{"31 minutes before: clear", TimeSpan(0, 31, 0), true, "Time left: 31:00", false},
        CountdownCase{"30 minutes before: set", TimeSpan(0, 30, 0), true, "Time left: 30:00", true},
        CountdownCase{"10 minutes after, window ahead", -TimeSpan(0, 10, 0), true, "Time left: 00:00", true},
        CountdownCase{"10 minutes after, nothing stored", -TimeSpan(0, 10, 0), false, "Time left: 00:00", false}));

TEST(SeasonBoardRules, AStoredWindowStaysUntilItPassesThenTheNextResetReplacesItAndClearsTheFlag) {
    // The next reset is given in UTC while the stored end is local. It must be converted before
    // the 30 minutes are added, or the stored end would be off by the zone's offset.
    const DateTime next = DateTime(2026, 3, 30, 0, 0, 0, DateTimeKind::Utc);
    const DateTime stored = kReset.AddMinutes(30);
    // 10 minutes after the reset: the window's end is still ahead and stays.
    auto kept = RenewStoredReset(stored, next, kReset.AddMinutes(10), 30);
    EXPECT_EQ(kept.Stored, stored);
    EXPECT_FALSE(kept.ClearFlag);
    // 31 minutes after: the next reset (local) plus 30 minutes, and the flag starts clear.
    auto renewed = RenewStoredReset(stored, next, kReset.AddMinutes(31), 30);
    ASSERT_TRUE(renewed.Stored);
    EXPECT_EQ(*renewed.Stored, next.ToLocalTime().AddMinutes(30));
    EXPECT_TRUE(renewed.ClearFlag);
    // Nothing stored yet: set, no flag to clear; a board without a next reset stores nothing.
    EXPECT_FALSE(RenewStoredReset(std::nullopt, next, kReset, 30).ClearFlag);
    EXPECT_FALSE(RenewStoredReset(std::nullopt, std::nullopt, kReset, 30).Stored);
}

TEST(SeasonBoardRules, ListsHideValueZeroAndTheOwnRowGoesByPlayerIdNotName) {
    // The namesake stands above the player on purpose: a search by name would stop at position 0.
    const std::vector<LeaderBoardEntry> board{
        {"Twin", "other-id", 0, 900}, {"Twin", "own-id", 1, 800}, {"Idle", "idle-id", 2, 0}};
    const auto shown = ShownEntries(board);
    ASSERT_EQ(shown.size(), 2u);
    const auto* own = OwnEntry(shown, "own-id");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Position, 1) << "a namesake above is not the player";
    EXPECT_EQ(OwnEntry(shown, "idle-id"), nullptr) << "hidden with value 0";
    // An empty player id matches no row, so the result is null and has to be checked before use.
    EXPECT_EQ(OwnEntry(shown, ""), nullptr);
}

TEST(SeasonBoardRules, PreviousSeasonRewardsAreDueForGemsOrBellsAndForAnUnclaimedNonEmptyWaveReward) {
    struct PvpCase { std::optional<PVPRankRewardData> reward; bool due; };
    // Either currency is enough to make the versus reward due, while {0, 0} counts as nothing to
    // claim. The -1 in the failure message marks the case without any reward.
    for (const auto& c : {PvpCase{std::nullopt, false}, PvpCase{PVPRankRewardData{0, 0}, false},
                          PvpCase{PVPRankRewardData{0, 5}, true}, PvpCase{PVPRankRewardData{5, 0}, true}})
        EXPECT_EQ(IsPVPRewardDue(c.reward), c.due) << (c.reward ? c.reward->GemCount : -1);
    struct WaveCase { std::optional<InfiniteWaveRankRewardData> reward; bool due; };
    // The wave reward needs both conditions: not yet claimed and a count above zero. {true, 3}
    // fails the first and {false, 0} the second.
    for (const auto& c : {WaveCase{std::nullopt, false}, WaveCase{InfiniteWaveRankRewardData{false, 0}, false},
                          WaveCase{InfiniteWaveRankRewardData{false, 3}, true},
                          WaveCase{InfiniteWaveRankRewardData{true, 3}, false}})
        EXPECT_EQ(IsInfiniteWaveRewardDue(c.reward), c.due);
}

TEST(LeaderBoardAnswerRead, AnswersWithoutResetOrOfTheWrongShape) {
    // A null reset time reads the same as a missing one: the answer is accepted and simply has no
    // next reset.
    auto plain = ReadLeaderBoardAnswer(Json{{"Leaderboard", Json::array()}, {"Version", 3}, {"NextReset", nullptr}});
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->HasEntryList);
    EXPECT_FALSE(plain->NextReset);
    EXPECT_EQ(plain->Version, 3);
    auto reset = ReadLeaderBoardAnswer(Json{{"NextReset", "2026-03-23T00:00:00Z"}});
    ASSERT_TRUE(reset);
    // A missing entry list is still a valid answer, and the flag lets the caller tell it from a
    // list that came back empty.
    EXPECT_FALSE(reset->HasEntryList);
    EXPECT_EQ(*reset->NextReset, DateTime(2026, 3, 23, 0, 0, 0, DateTimeKind::Utc));
    // A wrong shape gives no answer at all, be it an array at the top, a string in place of the
    // list or a number in place of an entry.
    EXPECT_FALSE(ReadLeaderBoardAnswer(Json::array()));
    EXPECT_FALSE(ReadLeaderBoardAnswer(Json{{"Leaderboard", "x"}}));
    EXPECT_FALSE(ReadLeaderBoardAnswer(Json{{"Leaderboard", Json::array({1})}}));
}

// A hosting window's board, built from the shared template pieces, on the in-process backend
// with its bots.
class SeasonBoardTest : public ModeBackendTest {
protected:
    // Builds the board but does not set it up yet, so a test can still change the settings before
    // it calls Bind. The callback records the version it is given instead of opening a popup.
    SeasonBoardTest() {
        RegisterSeasonBoardTemplates();
        host = GameObject::Create("Host", &manager->gameObject());
        TemplateKit::ScreenRoot(*host, 10);
        board = SeasonBoardTemplates::BuildSeasonBoard(*host, *host, {}, {0, 0}, {600, 800});
        settings = SeasonBoard::PVP();
        settings.OpenPreviousSeason = [this](int version) { opened.push_back(version); };
    }
    void Bind() {
        board->Setup(settings, FindControl<LeaderBoardRankScrollView>(*host, "ScrollView"),
                     FindControl<LeaderBoardRankListCell>(*host, "MyRank"), FindControl<Text>(*host, "Text_RemainTime"));
    }
    // Runs one load to its end and reports whether it got there, so callers assert on it before
    // they look at the board.
    bool Load() {
        auto routine = board->StartCoroutine(board->CoLoad());
        return Until([&] { return routine.IsDone(); });
    }
    std::string OwnRow(const char* name) {
        auto* row = FindControlObject(*host, "MyRank");
        auto* text = row ? FindControl<Text>(*row, name).Get() : nullptr;
        return text ? text->text : "<none>";
    }

    GameObjectPtr host;
    SeasonBoard* board = nullptr;
    SeasonBoard::Settings settings;
    std::vector<int> opened;
};

TEST_F(SeasonBoardTest, TheBoardListsTheBotsHidesValueZeroAndShowsTheEmptyOwnRow) {
    LogIn("device-board", "Boarder");
    // With value 0 the player is hidden like anyone else with 0. The own row then shows dashes for
    // place and value, but still the nickname.
    SetStatistic("PVP", 0);
    Bind();
    ASSERT_TRUE(Load());
    auto* list = FindControl<LeaderBoardRankScrollView>(*host, "ScrollView").Get();
    ASSERT_FALSE(list->CellData().empty()) << "the bots are ranked";
    for (const auto& entry : list->CellData()) EXPECT_NE(entry.StatValue, 0) << entry.DisplayName;
    EXPECT_EQ(OwnRow("Text_Rank"), "-");
    EXPECT_EQ(OwnRow("Text_Wave"), "-");
    EXPECT_EQ(OwnRow("Text_Nickname"), "Boarder");
    ASSERT_TRUE(board->RemainTime()) << "the versus board resets weekly";
    EXPECT_TRUE(save.PVPRankInitTime);
    // What goes into the save is the reset time plus the RankInitTime minutes, the same sum that
    // the window rules compare with the clock.
    EXPECT_EQ(*save.PVPRankInitTime, board->RemainTime()->AddMinutes(DataManager::GameSettings().RankInitTime));
    EXPECT_TRUE(Shown(board, "Text_RemainTime"));
    board->UpdateCountdown();
    // A result of 0 means that the text starts with the prefix. The rest depends on the real clock
    // and is left unchecked.
    EXPECT_EQ(Control<Text>(board, "Text_RemainTime")->text.rfind("Time left: ", 0), 0u);
}

TEST_F(SeasonBoardTest, TheOwnRowShowsThePlayersPlaceAndThePreviousSeasonCheckRunsOncePerVisit) {
    LogIn("device-top", "Topper");
    SetStatistic("PVP", 100000);
    // The check says yes whenever it is asked, so the single opening after two loads comes from
    // the board's own memory of having asked.
    settings.IsPreviousSeasonDue = [] { return true; };
    Bind();
    ASSERT_TRUE(Load());
    EXPECT_EQ(OwnRow("Text_Rank"), "1");
    EXPECT_EQ(OwnRow("Text_Wave"), "100000");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], board->Version());
    const auto end = board->RemainTime();
    ASSERT_TRUE(Load());
    EXPECT_EQ(opened.size(), 1u) << "the second opening of the lobby visit";
    EXPECT_EQ(board->RemainTime(), end);
}

}  // namespace
