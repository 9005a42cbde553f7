// The stage and reverse start popups driven through their templates over the sample tables:
// what they show, the item choice, the start with its checks and request, the video's items and
// the way to the auto clear.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/ItemSlot.h"
#include "lobby/MonsterSlot.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/StageStartPopup.h"
#include "lobby/slot/StagePreviewRewardSlot.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr int STAGE_5 = 1005;   // boss 10111 at 4; 10101 at 2, 10102 at 2 and 3, 10103 at 2 and 3, 10104 at 3

class StageStartTest : public StageSelectTest {
protected:
    // The registry keeps the popups, so repeated calls give the same one and a pointer to it stays
    // good over closing and reopening.
    PopupStageStart* Start() { return registry->PopupStageStart(); }
    PopupReverseStart* ReverseStart() { return registry->PopupReverseStart(); }
    static const StageProto& Stage(int id) { return *DataManager::AllStages().Find(id); }
    // The record the stage button makes, then the popup for the row.
    PopupStageStart::Result Open(int stageId) {
        // The record must be set as well as the popup opened, because a start without a next
        // battle record sends nothing and only logs an error.
        game->SetBattleInfo(std::make_shared<StageBattleInfo>(Stage(stageId)));
        return Start()->OpenPopup(Stage(stageId));
    }
    PopupReverseStart::Result OpenReverse(int stageNum) {
        const ReverseProto& row = *ExtensionComponents::GetReverse(stageNum, StageLevel::Easy);
        game->SetBattleInfo(std::make_shared<ReverseBattleInfo>(row));
        return ReverseStart()->OpenPopup(row);
    }
    // Reads only the slots in use, so those kept from a longer list do not count. A boss tag adds
    // a suffix, as in "Lv.4 boss".
    std::vector<std::string> Monsters(StageStartPopup* popup) {
        std::vector<std::string> shown;
        for (const auto& slot : popup->AliveSlots())
            shown.push_back(TextOf(slot.Get(), "Text_Level") + (Shown(slot.Get(), "Obj_BossTag") ? " boss" : ""));
        return shown;
    }
    ItemSlot* Item(StageStartPopup* popup, int i) { return popup->mItemSlots.at(i).Get(); }
    std::string Star(StageStartPopup* popup, int k) { return popup->mImage_Talisman.at(k)->sprite; }
    static std::string Icon(StageIconType t) { return ResourceManager::Instance->TailsmanIcons[t]; }
    StagePreviewRewardSlot* Reward(StageStartPopup* popup, int i) { return popup->mRewardSlots.at(i).Get(); }
    bool RewardShown(StageStartPopup* popup, int i) { return Reward(popup, i)->gameObject().ActiveSelf(); }
    std::string RewardText(StageStartPopup* popup, int i) { return Reward(popup, i)->mOtherInfo.Text_Count->text; }
};

TEST_F(StageStartTest, TheStagePopupShowsTheTitleStarsRewardsAndTheFirstClearMarker) {
    // Records fills stages 1 to 4 with three stars and leaves the passed entry for 1005 alone.
    // Stage 5 thus has two stars, so the third talisman is the disabled one.
    model->UpdateStages(Records(4, StageLevel::Easy, 3, {{1005, StageData(5, StageLevel::Easy, 2)}}));
    Open(STAGE_5);
    auto* popup = Start();
    EXPECT_EQ(TextOf(popup, "Text_Stage"), StringTable::GetStringFormatKey(StringConstants::STAGE_TITLE, "Count", 5));
    EXPECT_EQ(Star(popup, 0), Icon(StageIconType::Enable));
    EXPECT_EQ(Star(popup, 1), Icon(StageIconType::Enable));
    EXPECT_EQ(Star(popup, 2), Icon(StageIconType::Disable));
    const StageProto& row = Stage(STAGE_5);
    // The slots have a fixed order: the first clear reward at 0, the gold range at 1, the
    // experience at 2 and the drops of the reward group from 3 on.
    EXPECT_EQ(RewardText(popup, 0), "X " + std::to_string(row.FirstClearItemCount));
    EXPECT_EQ(RewardText(popup, 1), std::to_string(row.GetGoldMin) + " ~ " + std::to_string(row.GetGoldMax));
    EXPECT_EQ(RewardText(popup, 2), std::to_string(row.GetExp));
    int drops = 0;
    for (const auto& [id, drop] : DataManager::RewardGroups()) {
        if (drop.GroupID != row.RewardGroupID) continue;
        ASSERT_TRUE(RewardShown(popup, 3 + drops));
        // Only gold and chest drops have their chance text compared; for the other kinds the slot
        // just has to be shown.
        if (drop.RewardItemType == RewardItemType::Gold || drop.RewardItemType == RewardItemType::Chest)
            EXPECT_EQ(RewardText(popup, 3 + drops), engine::Format("{0}%", {drop.Easy_RewardItemPercent})) << id;
        ++drops;
    }
    // Without this the loop could match no drop at all and the test would still pass.
    EXPECT_GT(drops, 0);
    for (std::size_t i = 3 + drops; i < popup->mRewardSlots.size(); ++i) EXPECT_FALSE(RewardShown(popup, static_cast<int>(i)));
    EXPECT_FALSE(Shown(popup, "Obj_AlreadyGet")) << "stage 5 is the current stage";
    EXPECT_EQ(TextOf(popup, "Text_ItemDesc"), Text(StringConstants::SELECT_ITEM_DESC));
    popup->Close();

    // The same popup opens for another stage, so the marker and the third star must be redrawn:
    // the star was disabled for stage 5 and is enabled for stage 3.
    Open(1003);
    EXPECT_TRUE(Shown(popup, "Obj_AlreadyGet")) << "stage 3 lies before the current stage";
    EXPECT_EQ(Star(popup, 2), Icon(StageIconType::Enable));
}

TEST_F(StageStartTest, MonstersShowBossesFirstWithTheLevelRangesOfTheDifficultyAndSlotsAreReused) {
    model->UpdateStages(Records(5));
    Open(STAGE_5);
    auto* popup = Start();
    // The boss comes first and the others follow by id. A monster found at one level shows just
    // that level, so 10101 reads "Lv.2", while 10102, met at 2 and 3, reads "Lv.2 ~ 3".
    EXPECT_EQ(Monsters(popup), (std::vector<std::string>{"Lv.4 boss", "Lv.2", "Lv.2 ~ 3", "Lv.2 ~ 3", "Lv.3"}));
    popup->Close();
    // Counted after the stage with five monsters. The stage between has two, so going back to five
    // without more children means that the slots were taken again and not created.
    const auto children = popup->mMonsterSlot->gameObject().Parent()->Children().size();

    Open(1001);
    EXPECT_EQ(Monsters(popup), (std::vector<std::string>{"Lv.1", "Lv.1"})) << "only this stage's monsters";
    popup->Close();
    Open(STAGE_5);
    EXPECT_EQ(popup->mMonsterSlot->gameObject().Parent()->Children().size(), children) << "the slots of before are reused";
    popup->Close();

    const StageProto& hard = *ExtensionComponents::GetStage(5, StageLevel::Hard);
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(hard));
    popup->OpenPopup(hard);
    const MonsterGroupProto& first = *DataManager::MonsterGroups().Find(hard.MonsterGroupID.front());
    ASSERT_FALSE(first.Hard_MonsterLevels.empty());
    // Index 0 is the boss, so index 1 is the first ordinary monster. Its text must contain the
    // first hard level, which proves that the levels follow the row's difficulty.
    EXPECT_NE(Monsters(popup).at(1).find(std::to_string(first.Hard_MonsterLevels.front())), std::string::npos);
}

TEST_F(StageStartTest, AMonsterGroupTheTablesLackIsSkippedAndLogged) {
    model->UpdateStages(Records(5));
    // A copy, so the changed group list does not reach the shared table. The unknown group stands
    // first to show that the groups after it are still read.
    StageProto row = Stage(1001);
    row.MonsterGroupID = {999999, 11};
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(row));
    log.Clear();
    Start()->OpenPopup(row);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "names no monster group 999999"));
    EXPECT_EQ(Monsters(Start()), (std::vector<std::string>{"Lv.1"})) << "group 11's one monster";
}

TEST_F(StageStartTest, TheItemDescriptionFollowsTheLastSelectionAndAnItemNotHeldIsBoughtFirst) {
    model->UpdateStages(Records(5));
    model->StageItems = {{1, 2}, {2, 1}, {3, 1}};
    Open(1001);
    auto* popup = Start();
    ASSERT_TRUE(Tap("PopupStageStart/Window/Items/ItemSlots_2"));
    // Slot 0 is pressed twice, on and off again, so only slot 2 stays selected and the description
    // falls back to its item. SelectSort holds slot indexes, not item ids: index 2 is item 3.
    popup->OnClickItem(0);
    popup->OnClickItem(0);
    EXPECT_EQ(popup->SelectSort(), (std::vector<int>{2}));
    EXPECT_EQ(TextOf(popup, "Text_ItemDesc"), Text(DataManager::Items().Find(3)->Desc));
    EXPECT_EQ(TextOf(Item(popup, 2), "Text_Status"), Text(StringConstants::EQUIP_COMPLETE));
    popup->OnClickItem(2);
    EXPECT_EQ(TextOf(popup, "Text_ItemDesc"), Text(StringConstants::SELECT_ITEM_DESC));

    model->StageItems.erase(2);
    // The model was changed directly, so the slots are redrawn by hand before the buy label is
    // read.
    popup->SetupItems();
    EXPECT_EQ(TextOf(Item(popup, 1), "Text_Status"), Text(StringConstants::BUY));
    backend->responders["BuyStageItems"] = [](const json&) { return json{{"StageItem", {{"1", 2}, {"2", 1}, {"3", 1}}}, {"Gold", 0}}; };
    model->Currency.Gold = 5000;
    // Slot 1 offers item 2, which is no longer held, so the press opens the purchase popup instead
    // of selecting the item.
    popup->OnClickItem(1);
    auto* buy = registry->PopupBuyItem();
    ASSERT_TRUE(buy->IsCanvasActive());
    EXPECT_TRUE(popup->SelectSort().empty()) << "a press on an item not held does not select it";
    buy->OnClickBuy();
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    EXPECT_EQ(TextOf(Item(popup, 1), "Text_Count"), "1");
    // Buying only fills the slot: the count becomes 1 and the label offers use, but the item still
    // has to be pressed to be taken along.
    EXPECT_FALSE(Item(popup, 1)->IsUse());
    EXPECT_EQ(TextOf(Item(popup, 1), "Text_Status"), Text(StringConstants::USE));
}

TEST_F(StageStartTest, StartSendsTheSelectedItemsOnceOnTheRecordAndLoadsTheBattle) {
    model->UpdateStages(Records(5));
    model->StageItems = {{1, 2}, {2, 1}, {3, 1}};
    Open(1002);
    auto* popup = Start();
    backend->responders["StartStageBattle"] = [](const json&) { return ScriptedBackend::Refusal(20048); };
    // The slots are pressed as 2 and then 0, yet the request must carry items 1 and 3, so the list
    // is built in slot order and not in the order of the presses.
    popup->OnClickItem(2);
    popup->OnClickItem(0);
    ASSERT_TRUE(Tap("PopupStageStart/Window/Button_StartBattle"));
    Frames(5);
    ASSERT_EQ(backend->Calls("StartStageBattle"), 1);
    EXPECT_EQ(backend->bodies.back()["stageId"], 1002);
    EXPECT_EQ(backend->bodies.back()["itemList"], (json{1, 3})) << "in slot order";
    EXPECT_TRUE(popup->IsOpen()) << "a refused start keeps the popup";

    backend->responders["StartStageBattle"] = [](const json&) { return json{{"Heart", 28}}; };
    // A changed time scale makes the reset visible: the successful start must put it back to 1.
    Time::SetTimeScale(2);
    popup->OnClickStartBattle();
    Frames(5);
    EXPECT_EQ(backend->Calls("StartStageBattle"), 2);
    // The selection outlives the refusal, so the second start applies the same two items again.
    // Adding to the list of the first try would give four.
    ASSERT_EQ(game->NextBattleInfo->ApplyItems.size(), 2u) << "the items of the failed start are not kept";
    EXPECT_EQ(game->NextBattleInfo->ApplyItems[0].ID, 1);
    EXPECT_EQ(model->Currency.Heart, 28);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(StageStartTest, TheStartChecksStopInTheirOrderAndNoItemsSendNull) {
    // Stage 4 has a record with no stars, so it is open to play but not cleared, while stage 6
    // lies behind stage 5, which has no record.
    model->UpdateStages(Records(3, StageLevel::Easy, 3, {{1004, StageData(4, StageLevel::Easy, 0)}}));
    Open(1004);
    auto* popup = Start();
    model->Currency.Heart = 0;
    popup->OnClickStartBattle();
    EXPECT_EQ(heartRecharges, 1);
    // Hearts are restored and a successful reply is ready, so at stage 1006 only the missing clear
    // can stop the start. A start that got through would show in the call count.
    model->Currency.Heart = 30;
    backend->responders["StartStageBattle"] = [](const json&) { return json{{"Heart", 29}}; };
    popup->Close();
    Open(1006);
    popup->OnClickStartBattle();
    EXPECT_EQ(Toast(), Text(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE));
    Frames(3);
    EXPECT_EQ(backend->Calls("StartStageBattle"), 0);

    popup->Close();
    Open(1004);
    popup->OnClickStartBattle();
    Frames(3);
    ASSERT_EQ(backend->Calls("StartStageBattle"), 1);
    // With nothing selected the list is sent as null and not as an empty array.
    EXPECT_TRUE(backend->bodies.back()["itemList"].is_null());

    // The popup stays open and the stage has just been started with success, so the missing record
    // is the only thing that changed.
    game->SetBattleInfo(nullptr);
    log.Clear();
    popup->OnClickStartBattle();
    Frames(3);
    EXPECT_EQ(backend->Calls("StartStageBattle"), 1) << "no record, nothing sent";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no next battle record"));
}

TEST_F(StageStartTest, TheReverseTwinChecksTheGateAndSendsItsOwnStartWithItsOwnItems) {
    model->UpdateStages(Records(4));
    model->StageItems = {{3, 1}, {4, 1}, {5, 1}};
    OpenReverse(1);
    auto* popup = ReverseStart();
    EXPECT_EQ(TextOf(popup, "Text_Stage"), StringTable::GetStringFormatKey(StringConstants::REVERSE_TITLE, "Count", 1));
    std::vector<int> offered;
    for (const auto& slot : popup->mItemSlots) offered.push_back(slot->ProtoData()->ID);
    // The reverse popup offers items 3, 4 and 5, where the stage popup has 1, 2 and 3, so the same
    // slot index means a different item.
    EXPECT_EQ(offered, (std::vector<int>{3, 4, 5}));
    popup->OnClickStartBattle();
    EXPECT_EQ(Toast(), StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, DataManager::GameSettings().ReverseOpenStage));
    Frames(3);
    EXPECT_EQ(backend->Calls("StartReverseBattle"), 0);

    // The popup is not reopened after the fifth stage is added, so the gate must be checked
    // against the model at the press. Slot 1 holds item 4 here, which is what the request carries.
    model->UpdateStages(Records(5));
    popup->OnClickItem(1);
    popup->OnClickStartBattle();
    Frames(3);
    ASSERT_EQ(backend->Calls("StartReverseBattle"), 1);
    EXPECT_EQ(backend->bodies.back()["reverseId"], ExtensionComponents::GetReverse(1, StageLevel::Easy)->ID);
    EXPECT_EQ(backend->bodies.back()["itemList"], (json{4}));
}

TEST_F(StageStartTest, AutoClearNeedsTheStageReachedAndFullStars) {
    model->UpdateStages(Records(4, StageLevel::Easy, 3, {{1005, StageData(5, StageLevel::Easy, 2)}}));
    auto* clear = registry->PopupAutoClear();
    Open(STAGE_5);
    ASSERT_TRUE(Tap("PopupStageStart/Window/Button_AutoClear"));
    EXPECT_EQ(Toast(), Text(StringConstants::NEED_THREE_STARS));
    EXPECT_FALSE(clear->IsOpen());
    Start()->Close();
    // Stage 7 has no record and lies beyond the current stage, so the message is about the stage
    // before it and not about stars.
    Open(1007);
    Start()->OnClickAutoClear();
    EXPECT_EQ(Toast(), Text(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE));
    Start()->Close();
    Open(1004);
    Start()->OnClickAutoClear();
    EXPECT_TRUE(clear->IsOpen());
}

TEST_F(StageStartTest, TheVideoOfferWaitsForItsTimeAndShowsItInTheFrameItPasses) {
    model->UpdateStages(Records(5));
    Open(1001);
    auto* popup = Start();
    EXPECT_TRUE(Shown(popup, "Obj_CanGetAdsItem")) << "no cool-down recorded";
    EXPECT_FALSE(Shown(popup, "Text_Time"));
    popup->Close();

    const DateTime now = DateTime::UtcNow();
    // Freezes the clock, so that frames pass without using up the two seconds and each step below
    // sets the time itself.
    DateTime::SetNowForTests(now);
    model->AdsTime["StageItem"] = now + TimeSpan::FromSeconds(2);
    Open(1001);
    EXPECT_FALSE(Shown(popup, "Obj_CanGetAdsItem"));
    EXPECT_TRUE(Shown(popup, "Text_Time"));
    popup->OnClickRandomWithAds();
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_NOT_AVAILABLE_YET));
    Frames(1);
    EXPECT_EQ(TextOf(popup, "Text_Time"), "00:02");
    // Half a second is left, so the countdown must still be shown. The next step is half a second
    // past the end, and a single frame must then both clear the time and bring the offer back.
    DateTime::SetNowForTests(now + TimeSpan::FromSeconds(1.5));
    Frames(1);
    EXPECT_TRUE(Shown(popup, "Text_Time"));
    DateTime::SetNowForTests(now + TimeSpan::FromSeconds(2.5));
    Frames(1);
    // The clock override is static and is given back here. No frame runs after this, so the checks
    // below read what the last frame left.
    DateTime::SetNowForTests(std::nullopt);
    EXPECT_FALSE(popup->RemainTime());
    EXPECT_EQ(TextOf(popup, "Text_Time"), "00:00");
    EXPECT_FALSE(Shown(popup, "Text_Time"));
    EXPECT_TRUE(Shown(popup, "Obj_CanGetAdsItem"));
}

TEST_F(StageStartTest, AVideosItemsAreClaimedOnceARefusalEndsTheClaimAndOnlyTheShownPopupClaims) {
    model->UpdateStages(Records(5));
    ReverseStart();   // kept, not shown: event 20 is not its own and it is closed
    Open(1001);
    auto* popup = Start();
    int sent = 0;
    // The first request fails as unreachable and the next one brings four of item 1 with a
    // cool-down far ahead, so the offer disappears. The lambda holds a reference to the local
    // counter and is replaced before the test ends.
    backend->responders["GetStageItemsWithAds"] = [&sent](const json&) {
        return ++sent == 1 ? ScriptedBackend::Unreachable()
                           : json{{"StageItem", {{"1", 4}}}, {"AdsTime", {{"StageItem", "2099-01-01T00:00:00.000Z"}}}};
    };
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_STAGE_ITEM);
    Frames(10);
    EXPECT_EQ(backend->Calls("GetStageItemsWithAds"), 2) << "asked again after the backend could not be reached";
    EXPECT_EQ(backend->bodies.back()["isStage"], true);
    EXPECT_EQ(TextOf(Item(popup, 0), "Text_Count"), "4");
    EXPECT_FALSE(Shown(popup, "Obj_CanGetAdsItem"));
    EXPECT_TRUE(popup->RemainTime().has_value());

    networkUi->shown.clear();
    backend->responders["GetStageItemsWithAds"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_STAGE_ITEM);
    // Two hundred frames leave far more room for a repeat than the ten that were enough above. The
    // count of 3 is the two earlier calls plus this one.
    Frames(200);
    EXPECT_EQ(backend->Calls("GetStageItemsWithAds"), 3) << "a refusal is not sent again";
    EXPECT_EQ(networkUi->shown, (std::vector<int>{50013}));

    // The reverse popup exists but is closed and the open stage popup does not answer this event,
    // so the count must stay at 3.
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_REVERSE_ITEM);
    Frames(5);
    EXPECT_EQ(backend->Calls("GetStageItemsWithAds"), 3) << "the reverse popup is not shown";
}

}  // namespace
