/*
 * Checks the smaller versus popups without a backend: the battle record list, the season reward
 * table and the ranking order. Most checks call static helpers on hand-made data, so ages, sorting
 * and row counts are tested apart from the screen. The record cell and the reward popup are made
 * from their templates to check which slots, rows and labels end up visible. The reward table
 * takes its expected values from the loaded game settings, so it follows changes in the data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "modes/PopupPVPRank.h"
#include "modes/PopupPVPRecord.h"
#include "modes/PopupSeasonRewards.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"
#include "tests/backend/PopupFixture.h"

using namespace engine;

namespace {

// A fixed local time in place of the clock, so ages and ordering come out the same on every run.
const DateTime kNow(2026, 3, 18, 12, 0, 0, DateTimeKind::Local);

class PvpPopupsTest : public PopupTest {
protected:
    PvpPopupsTest() {
        static bool loaded =
            DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        RegisterSeasonBoardTemplates();
        RegisterPvpTemplates();
    }
};

// The largest whole unit is shown and the rest is cut off: 25 hours give 1 day and 90 minutes give
// 1 hour. A record 5 minutes ahead of now stays in minutes with a minus sign. Play times are UTC
// while now is local, so AgeText has to bring them together.
TEST_F(PvpPopupsTest, RecordAgesInDaysHoursOrMinutes) {
    struct Case { TimeSpan ago; const char* text; };
    for (const auto& c : {Case{TimeSpan(25, 0, 0), "1 d ago"}, Case{TimeSpan(0, 90, 0), "1 h ago"},
                          Case{TimeSpan(0, 59, 0), "59 min ago"}, Case{-TimeSpan(0, 5, 0), "-5 min ago"}})
        EXPECT_EQ(PVPRecordListCell::AgeText((kNow - c.ago).ToUniversalTime(), kNow), c.text) << c.text;
}

TEST_F(PvpPopupsTest, RecordsAreNewestFirstAndACellShowsOnlyTheCardsItHasSlotsFor) {
    std::map<int, PVPRecordData> records;
    for (int i = 0; i < 3; ++i) {
        records[i].Nickname = "R" + std::to_string(i);
        // R1 was played 5 minutes ago, R0 and R2 both 30 minutes ago, which gives one clear winner
        // and one tie.
        records[i].PlayTime = (kNow - TimeSpan(0, i == 1 ? 5 : 30, 0)).ToUniversalTime();
    }
    std::vector<std::string> order;
    for (const auto& r : PopupPVPRecord::NewestFirst(records)) order.push_back(r.Nickname);
    EXPECT_EQ(order, (std::vector<std::string>{"R1", "R0", "R2"})) << "equal times keep the model's order";

    auto cellObject = Instantiate(Resources::Load(PvpTemplates::RECORD_LIST_CELL), &manager->gameObject());
    auto* cell = cellObject->GetComponent<PVPRecordListCell>();
    ASSERT_NE(cell, nullptr);
    auto filled = [&] {
        std::vector<bool> out;
        for (int i = 0; i < PvpTemplates::DECK_SLOTS; ++i)
            out.push_back(FindControl<CardSlot>(*cellObject, "CardSlots_" + std::to_string(i))->Data() != nullptr);
        return out;
    };
    PVPRecordData many;
    many.ResultType = PVPResultType::Lose;
    many.GetPoint = -12;
    // Two cards more than there are slots, so the cell has to stop at its last slot rather than
    // run past it.
    for (int id = 1; id <= PvpTemplates::DECK_SLOTS + 2; ++id) many.UseCards[id] = CardData{};
    cell->UpdateContent(many);
    EXPECT_EQ(filled(), std::vector<bool>(PvpTemplates::DECK_SLOTS, true));
    EXPECT_EQ(FindControl<Text>(*cellObject, "Text_GetPoint")->text, "-12");
    EXPECT_TRUE(FindControlObject(*cellObject, "Type_Lose")->ActiveSelf());
    EXPECT_FALSE(FindControlObject(*cellObject, "Type_Win")->ActiveSelf());

    PVPRecordData few;
    // The card has id 3 but lands in the first slot: slots fill from the front, whatever the id.
    few.UseCards[3] = CardData{};
    cell->UpdateContent(few);
    EXPECT_EQ(filled(), (std::vector<bool>{true, false, false, false, false})) << "a reused cell drops the last record's cards";
}

TEST(SeasonRewardRows, RanksAndTheRowsTheSettingsFill) {
    EXPECT_EQ(SeasonRewardRows::RankText(7, 7), "7");
    EXPECT_EQ(SeasonRewardRows::RankText(4, 10), "4 ~ 10");
    const std::vector<int> three{1, 2, 3}, two{1, 2};
    // A row needs a value from every list, so the shortest one decides: lengths 3, 2 and 3 fill 2
    // rows.
    EXPECT_EQ(SeasonRewardRows::FilledRows({&three, &two, &three}), 2u);
}

TEST_F(PvpPopupsTest, TheVersusTableHidesRowsPastTheSettings) {
    auto* popup = Spawn<PopupPVPReward>(PvpTemplates::PVP_REWARD);
    popup->OpenPopup();
    const auto& s = DataManager::GameSettings();
    const size_t filled = SeasonRewardRows::FilledRows(
        {&s.PVPRewardRankMin, &s.PVPRewardRankMax, &s.PVPGemRewards, &s.PVPBellRewards});
    // The template has ten reward rows. Those below the filled count show, and the others must be
    // hidden rather than left blank.
    for (size_t i = 0; i < 10; ++i) {
        auto* row = FindControlObject(popup->gameObject(), "RewardInfo_" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ActiveSelf(), i < filled) << i;
    }
    // Reading the first gem reward below needs at least one filled row.
    ASSERT_GE(filled, 1u);
    auto* first = FindControlObject(popup->gameObject(), "RewardInfo_0");
    EXPECT_EQ(FindControl<Text>(*first, "Text_Gem")->text, std::to_string(s.PVPGemRewards[0]));
}

TEST(PopupPVPRankOrder, TheOwnEntryLeadsByIdAndValueZeroIsLeftOut) {
    std::vector<LeaderBoardEntry> board;
    // Positions count from 0 and values fall from 1000 to 941, so all sixty entries belong in the
    // list; only the one added next has value 0.
    for (int i = 0; i < 60; ++i) board.push_back({"P" + std::to_string(i), "id" + std::to_string(i), i, 1000 - i});
    board.push_back({"Zero", "zero", 60, 0});
    auto listed = PopupPVPRank::OwnFirst(board, "id56");
    ASSERT_EQ(listed.size(), 60u);
    EXPECT_EQ(listed[0].Position, 56) << "ranked 57th, listed first";
    EXPECT_EQ(listed[1].Position, 0);
    // Moving position 56 to the front shifts positions 0 to 55 down to indexes 1 to 56. From index
    // 57 on, index and position agree again, so the own entry is not listed twice.
    EXPECT_EQ(listed[57].Position, 57);
    EXPECT_EQ(PopupPVPRank::OwnFirst(board, "")[0].Position, 0);
}

}  // namespace
