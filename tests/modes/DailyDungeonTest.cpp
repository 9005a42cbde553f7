// The daily dungeon's list and start popup in the lobby over the sample tables: Sunday's rows
// reward gold, Monday's a card, Tuesday's beads, Wednesday's gems, Thursday's chest 104;
// DailyDungeonOpenLevel 3; level rows cost 1, 2 and 3 hearts. The device's clock is fixed
// (UTC, no local offset) so the weekday and midnight are the test's.
#include <gtest/gtest.h>

#include "battle/ModeBattleInfos.h"
#include "engine/DateTime.h"
#include "engine/Time.h"
#include "lobby/PopupHelp.h"
#include "modes/DailyDungeonSlot.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupDailyDungeon.h"
#include "modes/PopupDailyDungeonStart.h"
#include "tests/lobby/StageSelectFixture.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Follows the daily dungeon from the weekday list to the backend's start call, with the clock
// fixed at noon on a Tuesday. Tapping today's slot hands that day's rows to the start popup, where
// the selected tab picks the row that is previewed and sent. The start is checked locally for
// level, plays and hearts before the backend is asked. Slots count weekdays from Sunday as 0, and
// row IDs follow 1000 + 10 * weekday + tab, so Tuesday's third row is 1022. The clock and its
// offset outlive a test, so the destructor clears them.
class DailyDungeonTest : public StageSelectTest {
protected:
    // 2026-03-10, a Tuesday.
    static DateTime Tuesday(int hour, int minute = 0, int second = 0) {
        // The time is UTC and the fixture sets a zero offset, so the hour given here is also the
        // local hour.
        return DateTime(2026, 3, 10, hour, minute, second, DateTimeKind::Utc);
    }

    DailyDungeonTest() {
        RegisterModeTemplates();
        // Marks the help as already seen, so that it does not open over the list and take the
        // taps.
        save.HelpDatas[HelpType::DailyDungeon] = true;
        DateTime::SetLocalOffsetForTests(TimeSpan::Zero());
        DateTime::SetNowForTests(Tuesday(12));
        // Exactly the opening level, the lowest that passes the level check.
        model->Level = 3;
        model->DailyDungeonPlayCount = 2;
        art = ResourceManager::Instance.Get();
        list = registry->PopupDailyDungeon();
        start = registry->PopupDailyDungeonStart();
    }
    // Both values are static. Left in place, they would fix the clock for tests that run later.
    ~DailyDungeonTest() override {
        DateTime::SetNowForTests(std::nullopt);
        DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    // k is the weekday, 0 for Sunday to 6 for Saturday, and is not range checked.
    DailyDungeonSlot* Slot(int k) { return list->mSlots[static_cast<std::size_t>(k)].Get(); }
    std::string SlotPath(int k) { return "PopupDailyDungeon/Window/List/Slots_" + std::to_string(k); }
    // Returns copies in table order, which the tests rely on: index 0 is the first tab's row. A
    // test may change them without touching the sample table.
    std::vector<DailyDungeonProto> RowsOf(::DayOfWeek day) {
        std::vector<DailyDungeonProto> rows;
        for (const auto& [id, row] : DataManager::DailyDungeons())
            if (row.Day == day) rows.push_back(row);
        return rows;
    }
    std::string ItemCount() { return TextOf(start, "Text_ItemCount"); }
    Vector2 ItemSize() { return Control<Image>(start, "Image_Item")->gameObject().GetComponent<RectTransform>()->sizeDelta; }

    // A toast shown before reads as nothing.
    void ClearToast() { toast->Show(std::string()); }

    ResourceManager* art = nullptr;
    PopupDailyDungeon* list = nullptr;
    PopupDailyDungeonStart* start = nullptr;
};

TEST_F(DailyDungeonTest, TheListLightsTodayAndFlagsEachWeekdaysReward) {
    list->OpenPopup();
    ASSERT_EQ(list->mSlots.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // Slot 2 is Tuesday, the day of the fixed clock.
        const bool today = k == 2;
        EXPECT_EQ(Shown(Slot(k), "Obj_OnDay"), today);
        EXPECT_EQ(Shown(Slot(k), "Obj_OffDay"), !today);
        EXPECT_EQ(Shown(Slot(k), "Text_RemainBattleCount"), today);
        EXPECT_EQ(Slot(k)->PreferredHeight(), today ? DailyDungeonSlot::TODAY_PREFERRED_HEIGHT : 0);
        ASSERT_TRUE(Slot(k)->ProtoData());
        EXPECT_EQ(static_cast<int>(Slot(k)->ProtoData()->Day), k);
        // For Tuesday 1002 + 20 = 1022, the last of 1020, 1021 and 1022.
        EXPECT_EQ(Slot(k)->ProtoData()->ID, 1002 + 10 * k) << "the weekday's last row";
    }
    EXPECT_EQ(TextOf(Slot(2), "Text_RemainBattleCount"), StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT, 2));
    struct Flag {
        int slot;
        std::string sprite;
    } flags[] = {{0, Slot(0)->mFlagGold}, {1, ""}, {2, ""}, {3, Slot(3)->mFlagGem}, {4, Slot(4)->mFlagPot}};
    // A card on Monday and beads on Tuesday leave both images without a sprite, while Thursday's
    // chest shows the pot flag.
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.slot);
        EXPECT_EQ(Control<Image>(Slot(f.slot), "Image_Reward")->sprite, f.sprite);
        EXPECT_EQ(Control<Image>(Slot(f.slot), "Image_FlagReward")->sprite, f.sprite);
    }
    auto top = [this](int k) { return Slot(k)->gameObject().GetComponent<RectTransform>()->AnchoredPosition().y; };
    // Neighbouring centres lie half of each height apart: 45 + 95 = 140. The y axis points up, so
    // the earlier slot has the larger value.
    EXPECT_FLOAT_EQ(top(1) - top(2), (90 + 190) / 2.0f) << "today's slot is laid out taller";
}

TEST_F(DailyDungeonTest, OnlyTodaysSlotOpensTheStartAndMidnightIsJudgedAtTheTap) {
    DateTime::SetNowForTests(Tuesday(23, 59, 50));
    list->OpenPopup();
    ASSERT_TRUE(Tap((SlotPath(4)).c_str()));
    EXPECT_EQ(Toast(), Text(StringConstants::CANT_PLAY_TODAY));
    EXPECT_FALSE(start->IsCanvasActive());
    ASSERT_TRUE(Tap((SlotPath(2)).c_str()));
    ASSERT_TRUE(start->IsCanvasActive());
    EXPECT_EQ(start->ProtoDatas().size(), 3u);
    EXPECT_EQ(start->ProtoDatas().front().ID, 1020);
    start->Close();

    // 23:59:50 plus 20 seconds is 00:00:10 the next day.
    DateTime::SetNowForTests(Tuesday(23, 59, 50) + TimeSpan::FromSeconds(20));   // Wednesday now
    Frames(1);
    EXPECT_TRUE(Shown(Slot(2), "Obj_OnDay")) << "the list is not refreshed while open";
    // The next refusal shows the same text as the first, so a toast left over would let the check
    // pass without a new one.
    ClearToast();
    Slot(2)->gameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Toast(), Text(StringConstants::CANT_PLAY_TODAY));
    EXPECT_FALSE(start->IsCanvasActive());
    // Wednesday's slot is still drawn as another day, yet it opens, because the tap compares with
    // the clock and not with what is drawn.
    ASSERT_TRUE(Tap((SlotPath(3)).c_str()));
    ASSERT_TRUE(start->IsCanvasActive());
    EXPECT_EQ(start->ProtoDatas().front().ID, 1030);
}

TEST_F(DailyDungeonTest, AWeekdayWithoutRowsShowsAsAnotherDayAndCannotBeOpened) {
    list->OpenPopup();
    Slot(2)->Setup(nullptr);
    EXPECT_TRUE(Shown(Slot(2), "Obj_OffDay"));
    EXPECT_FALSE(Shown(Slot(2), "Text_RemainBattleCount"));
    // This is today's slot, so the weekday alone would let it through; having no row is what must
    // stop it.
    list->OnClickDungeon(Slot(2));
    EXPECT_EQ(Toast(), Text(StringConstants::CANT_PLAY_TODAY));
    EXPECT_FALSE(start->IsCanvasActive());
}

TEST_F(DailyDungeonTest, TheStartPopupPreviewsEachLevelsRewardAndReopensOnTheFirstTab) {
    start->OpenPopup(RowsOf(::DayOfWeek::Wednesday));
    EXPECT_EQ(TextOf(start, "Text_Title"), StringTable::GetString(331030));
    EXPECT_EQ(start->CurrentLevelIndex(), 0);
    EXPECT_EQ(ItemCount(), "X 30");
    EXPECT_EQ(Control<Image>(start, "Image_Item")->sprite, art->CurrencyGem);
    EXPECT_EQ(ItemSize(), (Vector2{80, 80}));
    start->mTabGroup->SelectTab(2);
    EXPECT_EQ(start->CurrentLevelIndex(), 2);
    EXPECT_EQ(ItemCount(), "X 90");
    start->Close();

    start->OpenPopup(RowsOf(::DayOfWeek::Thursday));
    EXPECT_EQ(start->CurrentLevelIndex(), 0) << "every opening starts on the first tab";
    EXPECT_EQ(start->mTabGroup->CurrentIndex(), 0);
    start->mTabGroup->SelectTab(1);
    // Moving from gems to a chest changes the size as well as the text: currency icons are 80 by
    // 80 and chests 100 by 100.
    EXPECT_EQ(ItemCount(), "X 1") << "a chest reads one, whatever the row's count (2)";
    EXPECT_EQ(ItemSize(), (Vector2{100, 100}));

    // Rewards the preview does not show, and a chest the chest table lacks, leave it as it was.
    std::vector<DailyDungeonProto> odd = RowsOf(::DayOfWeek::Monday);   // card rewards
    // Two rows for three tabs leaves the last tab without a row.
    odd.resize(2);
    odd[1].RewardItemType = RewardItemType::Chest;
    // An ID the chest table does not hold, so the lookup for the second tab finds nothing.
    odd[1].RewardItemID = 999;
    start->OpenPopup(odd);
    // The text is still the one from Thursday's chest, since a card reward does not write to the
    // preview.
    EXPECT_EQ(ItemCount(), "X 1");
    start->mTabGroup->SelectTab(1);
    EXPECT_EQ(ItemCount(), "X 1");
    EXPECT_TRUE(start->mTabGroup->mToggles[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(start->mTabGroup->mToggles[2]->gameObject().ActiveSelf()) << "a tab beyond the rows is hidden";
}

TEST_F(DailyDungeonTest, TheStartChecksLevelThenPlaysThenHeartsBeforeSending) {
    // The cases prove the order of the checks. The first fails all three and must report the
    // level, the second passes the level and must report the plays, and the third fails on hearts
    // alone, which asks for a recharge and shows no toast.
    struct Case {
        int level, plays, hearts;
        std::string toast;
        int recharges;
    } cases[] = {
        {2, 0, 0, StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, 3), 0},
        {3, 0, 0, Text(StringConstants::ERR_DAILYDUNGEON_COUNT_ZERO), 0},
        {3, 1, 1, "", 1},   // the hard row costs 3 hearts
    };
    start->OpenPopup(RowsOf(::DayOfWeek::Tuesday));
    // The tab is chosen once and kept for every case, so the cost stays at 3 hearts.
    start->mTabGroup->SelectTab(2);
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: 311 is level 3, one play, one
        // heart.
        SCOPED_TRACE(c.level * 100 + c.plays * 10 + c.hearts);
        ClearToast();
        heartRecharges = 0;
        model->Level = c.level;
        model->DailyDungeonPlayCount = c.plays;
        model->Currency.Heart = c.hearts;
        start->OnClickStart();
        Frames(3);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(heartRecharges, c.recharges);
        EXPECT_EQ(backend->Calls("StartDailyDungeonBattle"), 0);
    }
    // Level 3 and one play remain from the last case, so the hearts going from 1 to 3 are the one
    // change that lets the start through.
    model->Currency.Heart = 3;
    start->OnClickStart();
    Frames(3);
    ASSERT_EQ(backend->Calls("StartDailyDungeonBattle"), 1) << "hearts equal to the cost start";
    EXPECT_EQ(backend->bodies.back()["dailyDungeonId"], 1022);
}

TEST_F(DailyDungeonTest, AStartKeepsTheRecordOnlyWhenTheBackendAcceptsIt) {
    auto previous = std::make_shared<StageBattleInfo>(*ExtensionComponents::GetStage(1, StageLevel::Easy));
    game->SetBattleInfo(previous);
    backend->responders["StartDailyDungeonBattle"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    start->OpenPopup(RowsOf(::DayOfWeek::Tuesday));
    ASSERT_TRUE(Tap("PopupDailyDungeonStart/Window/Button_Start"));
    Frames(5);
    ASSERT_EQ(backend->Calls("StartDailyDungeonBattle"), 1);
    // Compares pointers: the same record object must be back, not an equal copy.
    EXPECT_EQ(game->NextBattleInfo, previous) << "a refused start puts the previous record back";
    EXPECT_TRUE(start->IsCanvasActive());

    backend->responders["StartDailyDungeonBattle"] = [](const json&) { return json{{"Heart", 17}}; };
    // A scale other than 1, so the check at the end shows that an accepted start resets it.
    Time::SetTimeScale(2);
    start->OnClickStart();
    Frames(5);
    ASSERT_EQ(backend->Calls("StartDailyDungeonBattle"), 2);
    // The cast gives null if the record is of another kind, so it is asserted before its row is
    // read.
    auto* record = dynamic_cast<DailyDungeonBattleInfo*>(game->NextBattleInfo.get());
    ASSERT_TRUE(record);
    // The popup opened on its first tab and no other was selected, hence Tuesday's first row.
    EXPECT_EQ(record->ProtoData->ID, 1020);
    EXPECT_EQ(model->Currency.Heart, 17) << "the hearts come from the answer";
    EXPECT_EQ(model->DailyDungeonPlayCount, 2) << "nothing is taken locally";
    EXPECT_EQ(Time::TimeScale(), 1);
}

}  // namespace
