// The growth quest popup over the sample tables (day 1: 101 five Easy stages, 102 card 1000003 in
// the deck, 103 card 2000001 at level 5, 104 one shop chest; day 3: 302 attack bonus 2; day 1
// bonus: 100 gems and five pieces of card 2000009) with a scripted backend.
#include <string>

#include "data/DataManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/ModeStandIns.h"
#include "store/PopupGotcha.h"
#include "tests/store/StoreFixture.h"

namespace {

// Opens the growth quest popup over a model in which no quest is taken, then checks its day tabs,
// row progress and claims. Progress that depends on decks or upgrades is worked out from the
// current model and save, not from stored points, so those have to be set before Open(). Days
// count from 1 in the model and the backend, but tabs count from 0. Claims run across frames and
// are awaited through IsBusy.
class GrowQuestPopupTest : public StoreTest {
protected:
    GrowQuestPopupTest() {
        RegisterModeTemplates();
        popup = registry->PopupGrowQuest();
        // Every quest in the table gets an entry with 0 points and not taken, so a row that reads
        // complete owes it to something a test set.
        for (const auto& [id, row] : DataManager::GrowQuests()) model->GrowQuests[id] = {id, 0, false};
        for (int day = 1; day <= 5; ++day) model->GrowQuestSpecialDatas[day] = false;
        // Card 1000003, wanted by quest 102, is only in deck 1, which makes the chosen deck decide
        // whether the quest is complete. A 0 is an empty place.
        model->Decks = {{0, {2000001, 0, 0, 0, 0}}, {1, {1000003, 0, 0, 0, 0}}};
    }
    // Only active cells count, and null means that the quest is not listed on the day now shown.
    GrowQuestListCell* Row(int id) {
        for (auto* cell : popup->gameObject().GetComponentsInChildren<GrowQuestListCell>())
            if (cell->gameObject().ActiveInHierarchy() && cell->ProtoData().ID == id) return cell;
        return nullptr;
    }
    bool Badge(int tab) { return popup->mObj_Exclamation[tab]->ActiveSelf(); }
    bool Locked(int tab) { return popup->mObj_Lock[tab]->ActiveSelf(); }
    bool Usable(int tab) { return popup->mTabGroup->GetToggleAtIndex(tab)->interactable; }
    void Open() {
        popup->OpenPopup();
        Frames(2);
    }

    PopupGrowQuest* popup = nullptr;
};

}  // namespace

TEST_F(GrowQuestPopupTest, ThePopupOpensOnTheLatestUnlockedDayWithLaterDaysLocked) {
    struct Case {
        int unlocked, tab;
        std::vector<bool> open;
    };
    // Day 3 opens tab 2, and day 7 is held at the last tab, 4. The final case drops back to day 1,
    // so a tab remembered from the case before would be noticed.
    const Case cases[] = {{3, 2, {true, true, true, false, false}}, {7, 4, {true, true, true, true, true}},
                          {1, 0, {true, false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        model->GrowQuestDay = c.unlocked;
        Open();
        EXPECT_EQ(popup->LastIndex(), c.tab);
        for (int i = 0; i < PopupGrowQuest::DAY_COUNT; ++i) {
            EXPECT_EQ(Locked(i), !c.open[i]) << "tab " << i;
            EXPECT_EQ(Usable(i), c.open[i]) << "tab " << i;
        }
        EXPECT_NE(Row(c.tab == 4 ? 501 : (c.tab + 1) * 100 + 1), nullptr) << "the day's quests are listed";
        popup->Close();
    }
}

TEST_F(GrowQuestPopupTest, ACardInTheChosenDeckCompletesItsQuestAndLightsItsDay) {
    model->GrowQuestDay = 1;
    save.LastedSelectTeamIndex = 0;
    Open();
    EXPECT_FALSE(Row(102)->IsComplete()) << "card 1000003 is only in deck 1";
    EXPECT_FALSE(Badge(0));
    popup->Close();

    // Only the chosen deck changes between the two openings; the quest's stored points stay 0. The
    // 1 / 1 therefore comes from the deck itself.
    save.LastedSelectTeamIndex = 1;
    Open();
    GrowQuestListCell* row = Row(102);
    EXPECT_TRUE(row->IsComplete());
    EXPECT_EQ(row->mText_Progress->text, "1 / 1");
    EXPECT_EQ(row->mText_GetInfo->text, StringTable::GetString(StringConstants::GET));
    EXPECT_TRUE(Badge(0));

    // An unowned card of a level quest counts level 0.
    EXPECT_EQ(Row(103)->mText_Progress->text, "0 / 5");
}

TEST_F(GrowQuestPopupTest, TheAttackBonusIsShownTruncated) {
    auto& row = const_cast<ShamanUpgradeProto&>(*DataManager::ShamanUpgrades().Find(4));
    const float kept = row.BuffAttacker;
    // With 4.9 the two readings part: truncated it is 4, rounded it would be 5. Attacker level 4
    // selects this very row.
    row.BuffAttacker = 4.9f;
    model->ShamanUpgradeData.Attacker = 4;
    const auto [level, target] = GrowQuestLevel(*DataManager::GrowQuests().Find(302));
    // The shared table row is restored right after the reading and before the checks, so a failed
    // check cannot leave it changed.
    row.BuffAttacker = kept;
    EXPECT_EQ(level, 4);
    EXPECT_EQ(target, 2);
    model->ShamanUpgradeData.Attacker = 0;
    EXPECT_EQ(GrowQuestLevel(*DataManager::GrowQuests().Find(302)).first, 0) << "below level 1";
}

TEST_F(GrowQuestPopupTest, TheDayBonusIsClaimedOnceEveryQuestOfTheDayIsTaken) {
    model->GrowQuestDay = 1;
    // Three of day 1's four quests are taken, so quest 104 alone still holds back the day bonus.
    for (int id : {101, 102, 103}) model->GrowQuests[id].Clear = true;
    Open();
    popup->OnClickGetSpecialItem();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::CAN_GET_ALL_QUEST_CLEAR));
    popup->Close();

    model->GrowQuests[104].Clear = true;
    // `FreeCash` is the new total and `GetFreeCash` the gain; the wallet must end at 150. The
    // day's flag comes back under the string key "1".
    backend->Answer("GetGrowQuestSpecialItem", [](const nlohmann::json&) {
        return nlohmann::json{{"FreeCash", 150}, {"GetFreeCash", 100}, {"GrowQuestSpecialData", {{"1", true}}}};
    });
    Open();
    EXPECT_TRUE(popup->mObj_OnGet->ActiveSelf());
    popup->OnClickGetSpecialItem();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    ASSERT_EQ(backend->Calls("GetGrowQuestSpecialItem"), 1);
    EXPECT_EQ(backend->bodies.back()["day"], 1);
    EXPECT_EQ(model->Currency.FreeCash, 150);
    EXPECT_TRUE(popup->mObj_GetBonusClear->ActiveSelf());
    // Once the flag is set, another tap is answered with a toast and the call count stays at 1.
    popup->OnClickGetSpecialItem();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_ALREADY_BUY));
    EXPECT_EQ(backend->Calls("GetGrowQuestSpecialItem"), 1);
}

TEST_F(GrowQuestPopupTest, AClaimOpensEveryOwedChestAsOftenAsOwed) {
    model->GrowQuestDay = 1;
    model->GrowQuests[104].Point = 1;
    // Two chests 103 and one chest 104 are owed, so three OpenChest calls and three reveals must
    // follow this single claim.
    backend->Answer("GetGrowQuestItem", [](const nlohmann::json&) {
        return nlohmann::json{{"GetChest", {{"103", 2}, {"104", 1}}},
                              {"GrowQuest", {{"104", {{"ID", 104}, {"Point", 1}, {"Clear", true}}}}}};
    });
    backend->Answer("OpenChest", [](const nlohmann::json& body) {
        return nlohmann::json{{"Chest", {{"Id", body["chestId"]}, {"Cards", nlohmann::json::object()},
                                         {"GetCards", nlohmann::json::object()}}}};
    });
    Open();
    Row(104)->OnClick();
    PopupGotcha* reveal = registry->PopupGotcha();
    // The reveals come one at a time: each has to be opened and closed before the next is waited
    // for.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); })) << "reveal " << i;
        reveal->OnClickOpenItems();
        reveal->Close();
        Frames(1);
    }
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    EXPECT_EQ(backend->Calls("OpenChest"), 3);
    EXPECT_TRUE(Row(104)->mObj_Clear->ActiveSelf());
    // The row is looked up again after the claim, and a tap on a taken quest brings only the
    // toast.
    Row(104)->OnClick();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_ALREADY_BUY));
}
