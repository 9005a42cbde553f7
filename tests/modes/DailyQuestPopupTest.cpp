// The daily quest popup over the sample tables (quest 1: 5 stage clears for 500 gold and 30
// points; quest chests 121, 122, 123 at 40, 80 and 120 points; a refill costs 20 gems) with a
// scripted backend.
#include <string>

#include "data/DataManager.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/ModeStandIns.h"
#include "store/PopupGotcha.h"
#include "tests/store/StoreFixture.h"

namespace {

// Writes a quest state into the model, opens the daily quest popup over it, then taps rows or the
// chest and checks what is drawn, what is sent and what the wallet holds. The helpers read the
// popup's own live objects, so a check covers the drawing as well as the data. A backend answer is
// scripted before the tap that needs it, and a claim, refill or chest opening is awaited through
// IsBusy, because it runs across several frames. Rows are looked up again after a rebuild instead
// of being kept.
class DailyQuestPopupTest : public StoreTest {
protected:
    DailyQuestPopupTest() {
        RegisterModeTemplates();
        popup = registry->PopupDailyQuest();
    }
    // Replaces the whole quest state in the model and redraws nothing, so a test follows it with
    // Open() or with an explicit refresh. Each slot is a pair of quest id and progress, and id -1
    // is an empty slot. `points` is the day's total that the chest is measured against, 40 for the
    // default chest 121.
    void SetQuests(std::vector<std::pair<int, int>> slots, int points, int chestId = 121) {
        QuestData quest;
        quest.ChestID = chestId;
        quest.Point = points;
        for (auto [id, point] : slots) quest.InfoData.push_back({id, point});
        model->DailyQuest = quest;
    }
    void Open() {
        popup->OpenPopup();
        Frames(2);
    }
    // The shown row of a quest id.
    PopupDailyQuestListCell* Row(int questId) {
        // Inactive cells are skipped because a hidden one may still hold the data of an earlier
        // list. Null means that no row shows this id, which the tests also use to prove that a
        // slot was filled.
        for (auto* cell : popup->gameObject().GetComponentsInChildren<PopupDailyQuestListCell>())
            if (cell->gameObject().ActiveInHierarchy() && cell->Data().QuestID == questId) return cell;
        return nullptr;
    }
    std::string ChestText() { return popup->mChestSlot->mText_Progress->text; }
    bool OpenButton() { return popup->mObj_GetButton->ActiveSelf(); }

    PopupDailyQuest* popup = nullptr;
};

}  // namespace

TEST_F(DailyQuestPopupTest, RowsShowTheirProgressUnclampedAndEmptySlotsOnlyTheirPrice) {
    // One slot of each sort: an empty one, quest 1 past its target (7 of 5) and quest 2 short of
    // it (1 of 2).
    SetQuests({{-1, 0}, {1, 7}, {2, 1}}, 0);
    Open();
    PopupDailyQuestListCell* empty = Row(-1);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->mObj_NoneQuest->ActiveSelf());
    EXPECT_FALSE(empty->mObj_Quest->ActiveSelf());
    EXPECT_EQ(empty->mText_UpdatePay->text, "20");

    struct Case {
        int questId;
        const char* name;   // the quest's text with its target filled in, and the progress
        bool done;
    };
    // Done means that progress has reached the target: 7 against 5 is done, 1 against 2 is not.
    // The text keeps the real progress, so the first reads 7/5 and not 5/5.
    for (const Case& c : {Case{1, "Clear 5 stages (7/5)", true}, Case{2, "Open 2 chests (1/2)", false}}) {
        SCOPED_TRACE(c.questId);
        PopupDailyQuestListCell* row = Row(c.questId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mText_Name->text, c.name);
        // Colour, button image and label all follow the same done state, so a row that mixes the
        // two looks fails here.
        EXPECT_EQ(row->mText_Name->color, c.done ? row->mEnableColor : row->mDisableColor);
        EXPECT_EQ(row->mObj_OnButtonImage->ActiveSelf(), c.done);
        EXPECT_EQ(row->mText_GetInfo->text,
                  StringTable::GetString(c.done ? StringConstants::GET : StringConstants::GO_TO_IMMEDIATLEY));
    }
    EXPECT_EQ(Row(1)->mText_RewardCount->text, "500");
    EXPECT_EQ(Row(1)->mImage_RewardItem->sprite, "gold");

    // Only a done quest lights the mark; an empty slot never does.
    popup->mChestSlot->UpdateExclamationMark();
    EXPECT_TRUE(popup->mChestSlot->mObj_ExclamationMark->ActiveSelf());
    // Only the model changes while the popup stays open. The mark can go dark only if
    // UpdateExclamationMark reads the model afresh at each call.
    SetQuests({{-1, 0}, {2, 1}}, 0);
    popup->mChestSlot->UpdateExclamationMark();
    EXPECT_FALSE(popup->mChestSlot->mObj_ExclamationMark->ActiveSelf());
}

TEST_F(DailyQuestPopupTest, ADoneQuestIsClaimedAndTheListRebuiltFromTheReply) {
    // Quest 1 is past its target, so the tap on its row claims the reward and does not follow the
    // go-to shortcut.
    SetQuests({{1, 7}, {2, 0}}, 10);
    // The reply carries totals, not gains: the 10 points held plus quest 1's 30 make `totalPoint`
    // 40, and the wallet must end at exactly the 1500 of `ResultGold`. Quest 1's slot comes back
    // as -1.
    backend->Answer("GetDailyQuest", [](const nlohmann::json&) {
        return nlohmann::json{{"DailyQuest", {{"chestId", 121}, {"info", {{{"questId", -1}, {"point", 0}}, {{"questId", 2}, {"point", 0}}}},
                                              {"totalPoint", 40}, {"freeUpdate", 0}}},
                              {"ResultGold", 1500}, {"ResultFreeCash", 0}, {"Heart", 0}, {"GetBead", 0}, {"UpgradeBead", 0}};
    });
    Open();
    EXPECT_EQ(ChestText(), "10 / 40");
    Row(1)->OnClickGet();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    // Exactly one call is required before `bodies.back()` is read, so the body checked is surely
    // that of this claim.
    ASSERT_EQ(backend->Calls("GetDailyQuest"), 1);
    EXPECT_EQ(backend->bodies.back()["questId"], 1);
    EXPECT_EQ(model->Currency.Gold, 1500);
    EXPECT_NE(Row(-1), nullptr) << "the claimed slot is empty now";
    EXPECT_EQ(ChestText(), StringTable::GetString(StringConstants::COMPLETE)) << "40 of 40";
    EXPECT_TRUE(OpenButton());
    // A full chest swaps its progress display for the open button.
    EXPECT_FALSE(popup->mObj_Progress->ActiveSelf());
}

TEST_F(DailyQuestPopupTest, TheChestOpensAtItsExactPointsAndMovesToTheNextChest) {
    struct Case {
        int points, chestId;
        std::string text;
        bool canOpen;
    };
    // The threshold is inclusive: 39 of 40 stays closed and 40 opens. The same 95 points open
    // chest 122, which needs 80, but not chest 123, which needs 120. Chest id 0 shows the complete
    // text without a button, however many points there are.
    const Case cases[] = {{39, 121, "39 / 40", false},
                          {40, 121, StringTable::GetString(StringConstants::COMPLETE), true},
                          {95, 122, StringTable::GetString(StringConstants::COMPLETE), true},
                          {95, 123, "95 / 120", false},
                          // After the day's last chest there is nothing left to open.
                          {200, 0, StringTable::GetString(StringConstants::COMPLETE), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " for chest " + std::to_string(c.chestId));
        SetQuests({{1, 0}}, c.points, c.chestId);
        Open();
        EXPECT_EQ(ChestText(), c.text);
        EXPECT_EQ(OpenButton(), c.canOpen);
        EXPECT_EQ(popup->mChestSlot->mShiny->IsPlaying(), c.canOpen);
        popup->Close();
    }

    // One point short, the tap is answered on the spot with a toast and no request leaves the
    // client.
    SetQuests({{1, 0}}, 39, 121);
    Open();
    popup->OnClickOpenDailyQeustChest();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_POINT));
    EXPECT_EQ(backend->Calls("OpenDailyQuestChest"), 0);

    SetQuests({{1, 0}}, 45, 121);
    // A starting gold of 100 tells a total from a gain. The reply grants 150 and states a total of
    // 1150, so adding the grant would give 250 and only taking the total gives 1150.
    model->Currency.Gold = 100;
    backend->Answer("OpenDailyQuestChest", [](const nlohmann::json&) {
        return nlohmann::json{{"Chest", {{"Id", 121}, {"GetGold", 150}, {"Gold", 1150}, {"FreeCash", 0}, {"GetFreeCash", 0},
                                         {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()}}},
                              {"DailyQuest", {{"chestId", 122}, {"info", {{{"questId", 1}, {"point", 0}}}}, {"totalPoint", 45}}}};
    });
    Open();
    popup->OnClickOpenDailyQeustChest();
    PopupGotcha* reveal = registry->PopupGotcha();
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }));
    EXPECT_EQ(model->Currency.Gold, 100) << "applied only after the reveal";
    // The reveal has to be opened and closed by hand here, since the new totals and the next chest
    // are applied only after it.
    reveal->OnClickOpenItems();
    reveal->Close();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    EXPECT_EQ(model->Currency.Gold, 1150);
    EXPECT_EQ(popup->mChestSlot->ProtoData().ID, 122);
    // Opening a chest spends no points: the 45 remain and are now measured against chest 122's 80.
    EXPECT_EQ(ChestText(), "45 / 80") << "measured against the next chest's points";
    EXPECT_FALSE(OpenButton());
}

TEST_F(DailyQuestPopupTest, ARefillShortOfGemsOffersTheStoreAndOtherwiseAsksThePrice) {
    SetQuests({{-1, 0}, {2, 0}}, 0);
    // Free and paid gems count together: 10 + 9 = 19 is one short of the price of 20. Raising the
    // paid gems to 10 later makes exactly 20, which is enough.
    model->Currency.FreeCash = 10;
    model->Currency.PayCash = 9;
    Open();
    Row(-1)->OnClickUpdate();
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE));
    // Declining the store offer leaves the quest popup open and sends nothing, so the same slot
    // can be tried again below.
    globalPopup->OnNoButton();
    Frames(2);
    EXPECT_EQ(backend->Calls("UpdateDailyQuest"), 0);
    EXPECT_TRUE(popup->IsCanvasActive());

    model->Currency.PayCash = 10;
    // Both purses come back as totals of 0, and quest 6 takes the place of the empty slot while
    // quest 2 stays.
    backend->Answer("UpdateDailyQuest", [](const nlohmann::json&) {
        return nlohmann::json{{"FreeCash", 0}, {"PayCash", 0},
                              {"DailyQuest", {{"chestId", 121}, {"info", {{{"questId", 6}, {"point", 0}}, {{"questId", 2}, {"point", 0}}}},
                                              {"totalPoint", 0}}}};
    });
    Row(-1)->OnClickUpdate();
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::WOULD_YOU_UPDATE));
    globalPopup->OnYesButton();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    EXPECT_EQ(backend->Calls("UpdateDailyQuest"), 1);
    EXPECT_NE(Row(6), nullptr) << "the slot the backend filled";
    EXPECT_EQ(Row(-1), nullptr);
}

TEST_F(DailyQuestPopupTest, AQuestOrRewardOfAKindThisBuildDoesNotKnowDrawsNothingAndLeadsNowhere) {
    // Tables may carry kinds newer than this build: quest 2 gets such a kind and such a reward.
    auto& row = const_cast<DailyQuestProto&>(*DataManager::DailyQuests().Find(2));
    // A full copy taken before any edit. The row belongs to the table that DataManager hands out,
    // so a change left in it would reach whatever reads that table next.
    const DailyQuestProto kept = row;
    // The destructor puts the row back on every way out, including the early return of a failed
    // ASSERT.
    struct Restore {
        DailyQuestProto& row;
        DailyQuestProto kept;
        ~Restore() { row = kept; }
    } restore{row, kept};

    auto listener = engine::GameObject::Create("StoreMoves");
    int storeMoves = 0;
    EventManager::registerEventProcessor(listener.get(), GAME_EVENT::MAIN_MOVE_TO_STORE,
                                         EventManager::EVENT_AVERAGE_PRIORITY,
                                         [&storeMoves](const EventPtr&) { ++storeMoves; });

    // First shown as it is, so a reused row would still hold its gold; its go-to leads to the store.
    SetQuests({{2, 1}}, 0);
    Open();
    ASSERT_NE(Row(2), nullptr);
    EXPECT_TRUE(Row(2)->mImage_RewardItem->gameObject().ActiveSelf());
    // Quest 2 stands at 1 of 2, so its button is the go-to shortcut and not a claim. This first
    // move proves that the listener works before the later check expects no further one.
    Row(2)->OnClickGet();
    Frames(2);
    ASSERT_EQ(storeMoves, 1);

    // The kinds are changed only after the row has been drawn once with valid ones. Closing and
    // reopening then has to hide the old icon and count, not merely leave them unset.
    row.QuestType = static_cast<DailyQuestType>(42);
    row.RewardType = static_cast<RewardItemType>(42);
    popup->Close();
    Frames(2);
    Open();
    PopupDailyQuestListCell* unknown = Row(2);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->mImage_RewardItem->gameObject().ActiveSelf());
    EXPECT_FALSE(unknown->mText_RewardCount->gameObject().ActiveSelf());

    unknown->OnClickGet();
    Frames(2);
    EXPECT_EQ(storeMoves, 1) << "no shortcut";
    // The unknown quest is unfinished, so the tap must not turn into a claim either.
    EXPECT_TRUE(backend->calls.empty());
}
