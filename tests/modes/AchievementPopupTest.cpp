// The achievement popup over the sample tables (1041: 10 daily-dungeon tries for 20 gems, 1301:
// the shaman's hit points reach 1, 1001: ten Easy stages) with a scripted backend.
#include <string>

#include "battle/StatusHelper.h"
#include "cards/PopupNewSkin.h"
#include "cards/ProfileTemplates.h"
#include "data/DataManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/ModeStandIns.h"
#include "store/PopupGotcha.h"
#include "tests/store/StoreFixture.h"

namespace {

// Drives the achievement popup against a scripted backend and checks row order, progress text,
// refused claims and the run of reveals after a claim. A test fills the model through Hold, opens
// the popup, waits two frames for the rows and looks them up by ID through Row. A claim goes from
// a row's click to GetAchievementItem, then to the skin popup, then to one OpenDailyRewardChest
// call and one reveal per owed chest. Two tests edit a shared sample-table row in place and rely
// on a local guard to put it back.
class AchievementPopupTest : public StoreTest {
protected:
    AchievementPopupTest() {
        RegisterModeTemplates();
        RegisterProfileTemplates();   // the new skin popup
        popup = registry->PopupAchievement();
    }
    // Replaces the whole record set rather than adding to it; with a repeated ID the last record
    // wins. Call it before opening the popup so the rows are built from it.
    void Hold(std::vector<AchievementData> records) {
        model->Achivements.clear();
        for (const auto& r : records) model->Achivements[r.ID] = r;
    }
    // Skips inactive cells, so a hidden cell still carrying the ID is not mistaken for the shown
    // row. Gives null when no shown row has the ID. Look the row up again after the list is
    // rebuilt instead of keeping the pointer.
    AchievementListCell* Row(int id) {
        for (auto* cell : popup->gameObject().GetComponentsInChildren<AchievementListCell>())
            if (cell->gameObject().ActiveInHierarchy() && cell->Data().ID == id) return cell;
        return nullptr;
    }
    static nlohmann::json ChestAnswer(int chestId) {
        // As the backend answers: the achievements as they stand after the claim.
        return {{"Chest", {{"Id", chestId}, {"GetGold", 10}, {"Gold", 110}, {"GetFreeCash", 0},
                           {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()}}},
                {"Achievement", {{"1041", {{"ID", 1041}, {"Point", 10}, {"Clear", true}}},
                                 {"1042", {{"ID", 1042}, {"Point", 10}, {"Clear", false}}}}}};
    }

    PopupAchievement* popup = nullptr;
};

}  // namespace

TEST_F(AchievementPopupTest, ClaimableRowsComeFirstAndTakenOnesLast) {
    // Map order 1001 < 1041 < 1051 < 1301: taken/reached, not taken/not reached, taken/not reached, not taken/reached.
    std::vector<AchievementData> records = {{1001, 10, true}, {1041, 3, false}, {1051, 0, true}, {1301, 5, false}};
    std::vector<int> order;
    for (const auto& r : SortedAchievements({{1001, records[0]}, {1041, records[1]}, {1051, records[2]}, {1301, records[3]}}))
        order.push_back(r.ID);
    // 1301 has 5 of the 1 point it needs and is untaken, so it leads; 1041, untaken with 3 of 10,
    // follows. The taken pair keeps its map order, whether reached or not.
    EXPECT_EQ(order, (std::vector<int>{1301, 1041, 1001, 1051}));
}

TEST_F(AchievementPopupTest, TheShamansLocalHitPointsFillTheBarButOnlyTheBackendsPointAllowsAClaim) {
    Hold({{1301, 0, false}, {1041, 10, false}, {1001, 12, true}});
    popup->OpenPopup();
    Frames(2);
    AchievementListCell* hp = Row(1301);
    ASSERT_NE(hp, nullptr);
    // A precondition of the test: the local stat must already meet the target of 1 while the
    // stored point is 0, or the refused claim below would prove nothing.
    EXPECT_GE(StatusHelper::GetShamanHpStats(), 1);
    EXPECT_EQ(hp->mText_Progress->text, std::to_string(StatusHelper::GetShamanHpStats()) + " / 1");
    EXPECT_EQ(hp->mText_Name->color, hp->mDisableColor) << "the backend has not counted it";
    EXPECT_FALSE(hp->mObj_OnButtonImage->ActiveSelf());
    hp->OnClickGetItem();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_CHECK_CONDITION));

    AchievementListCell* stage = Row(1001);
    EXPECT_EQ(stage->mText_Progress->text, "1 / 1") << "a clear line shows 1 of 1";
    EXPECT_TRUE(stage->mObj_Clear->ActiveSelf());
    stage->OnClickGetItem();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ALREADY_GET));
    // Two rows have been clicked by now, so zero calls shows that both refusals are decided before
    // a request is sent.
    EXPECT_EQ(backend->Calls("GetAchievementItem"), 0);

    AchievementListCell* tries = Row(1041);
    EXPECT_EQ(tries->mText_Progress->text, "10 / 10");
    EXPECT_EQ(tries->mOtherInfo.Text_Count->text, "X 20");
    EXPECT_EQ(tries->mOtherInfo.Image_Icon->sprite, "gem");
}

TEST_F(AchievementPopupTest, AClaimShowsItsSkinFirstThenEveryOwedChestAsOftenAsOwed) {
    // The sample rows give no skin: row 1041 gives skin 2 for this test.
    auto& row = const_cast<AchievementProto&>(*DataManager::Achievements().Find(1041));
    // The copy has to be taken before the two writes below, since the guard restores from it.
    const AchievementProto kept = row;
    row.RewardType = RewardItemType::Skin;
    row.RewardID = 2;
    // A failed ASSERT returns from the test early; the destructor still runs then, so later tests
    // see the sample row unchanged.
    struct Restore {
        AchievementProto& row;
        AchievementProto kept;
        ~Restore() { row = kept; }
    } restore{row, kept};
    Hold({{1041, 10, false}});
    backend->Answer("GetAchievementItem", [](const nlohmann::json&) {
        // The reply names chest 104 first, but a JSON object here is ordered by key, so 103 is
        // opened before the two of 104.
        return nlohmann::json{{"FreeCash", 70}, {"GetFreeCash", 20}, {"GetChest", {{"104", 2}, {"103", 1}}},
                              {"SkinData", {{"1", {{"1", true}}}, {"2", {{"1", false}}}}},
                              {"Achievement", {{"1041", {{"ID", 1041}, {"Point", 10}, {"Clear", true}}},
                                               {"1042", {{"ID", 1042}, {"Point", 10}, {"Clear", false}}}}}};
    });
    backend->Answer("OpenDailyRewardChest", [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); });
    popup->OpenPopup();
    Frames(2);
    Row(1041)->OnClickGetItem();
    PopupNewSkin* skin = registry->PopupNewSkin();
    ASSERT_TRUE(FramesUntil([&] { return skin->IsCanvasActive(); }));
    EXPECT_EQ(backend->Calls("OpenDailyRewardChest"), 0) << "the skin is shown before the chests";
    skin->Close();
    PopupGotcha* reveal = registry->PopupGotcha();
    // One chest 103 and two of 104 make three reveals. Each must be closed before the next can
    // come, and the extra frame lets the claim react to the close.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); })) << "reveal " << i;
        reveal->OnClickOpenItems();
        reveal->Close();
        Frames(1);
    }
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    std::vector<int> opened;
    // The backend's calls and bodies run in parallel: index i gives a call's name and its request.
    for (size_t i = 0; i < backend->calls.size(); ++i)
        if (backend->calls[i] == "OpenDailyRewardChest") opened.push_back(backend->bodies[i]["chestId"]);
    EXPECT_EQ(opened, (std::vector<int>{103, 104, 104})) << "map order, each chest as often as owed";
    EXPECT_EQ(model->Currency.FreeCash, 70);
    // 1042 was not among the held records, so its row can come only from a reply.
    ASSERT_NE(Row(1042), nullptr) << "the list is rebuilt from the reply";
    EXPECT_TRUE(Row(1041)->mObj_Clear->ActiveSelf());
}

TEST_F(AchievementPopupTest, ARewardOfAKindThisBuildDoesNotKnowIsNotDrawn) {
    // Shown first as it is (20 gems), then with a reward kind newer than this build.
    auto& row = const_cast<AchievementProto&>(*DataManager::Achievements().Find(1041));
    const AchievementProto kept = row;
    struct Restore {
        AchievementProto& row;
        AchievementProto kept;
        ~Restore() { row = kept; }
    } restore{row, kept};
    Hold({{1041, 3, false}});
    popup->OpenPopup();
    Frames(2);
    ASSERT_NE(Row(1041), nullptr);
    // Shows that the reward group was on at first, so the later check proves it was switched off.
    EXPECT_TRUE(Row(1041)->mOtherInfo.Object->ActiveSelf());

    // The table row changes in place, and closing and reopening the popup makes the cell read it
    // again.
    row.RewardType = static_cast<RewardItemType>(42);
    popup->Close();
    Frames(2);
    popup->OpenPopup();
    Frames(2);
    AchievementListCell* unknown = Row(1041);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->mOtherInfo.Object->ActiveSelf()) << "not the gems the row showed before";
    EXPECT_FALSE(unknown->mCardSlot->gameObject().ActiveSelf());
}
