// The video pots popup, the pot preview and the drop rates over the sample store rows: pots 11
// Bronze (chest 103), 12 Silver (104), 13 Gold (105); charge chests 21 Diamond (300 gems) and 24
// Mega (2400 gems). Videos play out through the ads stand-in.
#include <string>

#include "StoreFixture.h"
#include "store/PopupAdsPot.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/PopupProbability.h"

namespace {

// Grants 150 gold and no cards, so its reveal takes one step. Gold is the balance after it, and
// AdsTime names the pot that cools down and until when.
nlohmann::json PotAnswer(int chestId, const std::string& key, const std::string& until) {
    return {{"Chest", {{"Id", chestId}, {"GetGold", 150}, {"GetFreeCash", 0}, {"Gold", 1150}, {"FreeCash", 0},
                       {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()}, {"NewGetCardCount", 0}}},
            {"AdsTime", {{key, until}}},
            {"DailyQuest", nlohmann::json::object()}};
}

// Works with the windows the registry hands out, so the reveal opened by the pots popup or the
// preview is the one the tests step and close.
class PotWindowsTest : public StoreTest {
protected:
    PotWindowsTest() {
        pots = registry->PopupAdsPot();
        preview = registry->PopupPotInfo();
        reveal = registry->PopupGotcha();
        backend->Answer("OpenAdsChest", [](const nlohmann::json& body) {
            // Maps the store row to its chest: 11 to 103, 12 to 104, 13 to 105. The cooldown key
            // is "BronzePot" for each of them.
            return PotAnswer(103 + body["storeId"].get<int>() - 11, "BronzePot", "2030-01-01T00:00:00.000Z");
        });
    }
    // Plays the asked video to its end (its reward event comes on the fourth frame).
    void WatchVideo() { Frames(5); }
    std::string SlotTime(int i) { return pots->mAdsChestSlots[i]->mText_Time->text; }
    // The object shown when a pot can be taken stands for its state. The time text is read
    // separately, as it is kept up to date by the frames.
    bool SlotReady(int i) { return pots->mAdsChestSlots[i]->mObj_CanGet->ActiveSelf(); }

    PopupAdsPot* pots = nullptr;
    PopupPotInfo* preview = nullptr;
    PopupGotcha* reveal = nullptr;
};

}  // namespace

// Readiness is kept for each pot under its own key. With an entry for silver alone, bronze and
// gold stay ready, and a tap on silver gives a toast and selects nothing.
TEST_F(PotWindowsTest, EachPotCoolsDownUnderItsChestsKeyAndTurnsReadyByItself) {
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
    model->AdsTime["SilverPot"] = engine::DateTime(2026, 3, 10, 12, 0, 3, engine::DateTimeKind::Utc);
    pots->OpenPopup();
    EXPECT_TRUE(SlotReady(0)) << "no key: ready";
    EXPECT_FALSE(SlotReady(1));
    EXPECT_TRUE(SlotReady(2));
    // The countdown text is written by the frame update, not by opening the popup.
    Frames(1);
    EXPECT_EQ(SlotTime(1), "00:03");

    ASSERT_TRUE(Tap("PopupAdsPot/AdsChestSlot_1"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50013)) << "silver cools down while the others are ready";
    EXPECT_EQ(pots->LastSelectProtoData(), nullptr);

    // One second past the end. The popup stays open, so the change has to come from its own
    // update.
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 10, 12, 0, 4, engine::DateTimeKind::Utc));
    Frames(1);
    EXPECT_TRUE(SlotReady(1)) << "ready without reopening";
    EXPECT_EQ(SlotTime(1), "00:00");
    // The test clock is static, so it is released for the tests that follow.
    engine::DateTime::SetNowForTests(std::nullopt);
}

// All these windows hear the same event when a video ends, so the one that asked must remember it
// and the others must stay quiet. Two claims for one video would show up as a second call.
TEST_F(PotWindowsTest, AVideoIsClaimedOnceByTheWindowThatAskedForIt) {
    // The pots popup, the pot preview and the reveal all exist and listen.
    preview->OpenPopup(*DataManager::Stores().Find(12));
    preview->Close();
    pots->OpenPopup();
    ASSERT_TRUE(Tap("PopupAdsPot/AdsChestSlot_2"));
    WatchVideo();
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }));
    EXPECT_EQ(backend->Calls("OpenAdsChest"), 1);
    // Slot 2 is store row 13, and the type sent is that of the gold pot.
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"storeId", 13}, {"type", 2}}));
    reveal->OnClickOpenItems();
    reveal->Close();
    // The claim lasts until the reveal is closed, and the popup reports itself as claiming until
    // then.
    ASSERT_TRUE(FramesUntil([&] { return !pots->IsClaiming(); }));
    EXPECT_EQ(model->Currency.Gold, 1150) << "applied after the reveal";
    EXPECT_EQ(backend->Calls("OpenAdsChest"), 1);

    // A video another screen asked for is not claimed here, shown or not.
    EventManager::performNewCommonEventArg(GAME_EVENT::ADS_FINISH_GET_CHEST, 0);
    pots->Close();
    EventManager::performNewCommonEventArg(GAME_EVENT::ADS_FINISH_GET_CHEST, 0);
    // Frames for a wrongly started claim to reach the backend.
    Frames(5);
    EXPECT_EQ(backend->Calls("OpenAdsChest"), 1);
}

// A refusal is final: one send, one popup and no reveal. An unreachable backend also shows one
// popup, but the claim is then sent again and its answer revealed, so a watched video is not lost.
TEST_F(PotWindowsTest, ARefusedClaimShowsOnePopupAndAnUnreachableBackendIsAskedAgain) {
    struct Case {
        const char* name;
        nlohmann::json first;
        int sends, popups;
        bool revealed;
    };
    const Case cases[] = {
        {"refused", StoreBackend::Refusal(50013), 1, 1, false},
        {"unreachable, then answered", StoreBackend::Unreachable(), 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The calls and their ids are recorded in separate lists, and both are cleared so that
        // each case counts from zero.
        backend->calls.clear();
        backend->callIds.clear();
        networkUi->shown.clear();
        nlohmann::json first = c.first;
        backend->AnswerInTurn("OpenAdsChest", {[first](const nlohmann::json&) { return first; },
                                               [](const nlohmann::json&) {
                                                   return PotAnswer(103, "BronzePot", "2030-01-01T00:00:00.000Z");
                                               }});
        pots->OpenPopup();
        ASSERT_TRUE(Tap("PopupAdsPot/AdsChestSlot_0"));
        WatchVideo();
        // Ends on either outcome, a reveal or a claim given up. Which one it was is checked below,
        // so the result of the wait is not used.
        FramesUntil([&] { return reveal->IsCanvasActive() || !pots->IsClaiming(); }, 60);
        EXPECT_EQ(backend->Calls("OpenAdsChest"), c.sends);
        const auto ids = backend->CallIds("OpenAdsChest");
        if (ids.size() == 2) EXPECT_EQ(ids[0], ids[1]) << "the watched video's claim is one call, sent again";
        EXPECT_EQ(networkUi->shown.size(), static_cast<size_t>(c.popups));
        EXPECT_EQ(reveal->IsCanvasActive(), c.revealed);
        // An open reveal holds the claim, so it has to be closed before the wait that follows can
        // succeed.
        if (reveal->IsCanvasActive()) {
            reveal->OnClickOpenItems();
            reveal->Close();
        }
        ASSERT_TRUE(FramesUntil([&] { return !pots->IsClaiming(); }));
        Frames(400);   // well past the network's re-send time
        EXPECT_EQ(backend->Calls("OpenAdsChest"), c.sends) << "no claim after the end";
        pots->Close();
        // An answered claim leaves the bronze pot cooling down, which would block slot 0 for a
        // case after it.
        model->AdsTime.clear();
    }
}

// Pots are paid for with a video and charge chests with gems, so exactly one of the two buttons
// shows. The card total counts only the grades that are certain: 8 + 1 for Bronze, 150 + 40 + 10
// for Mega, whose two legends at 50 % are left out.
TEST_F(PotWindowsTest, ThePreviewOffersGemsOrAVideoByChestTypeAndShowsItsGrades) {
    struct Case {
        int storeId;
        bool gems, video;
        std::string gold, cards;
    };
    const Case cases[] = {
        {11, false, true, "100 ~ 200", "x9"},   // Bronze: 8 normal, 1 rare
        {12, false, true, "200 ~ 400", "x18"},  // Silver: the unique at 30 % is left out
        {24, true, false, "4000 ~ 6000", "x200"},   // Mega: 150 + 40 + 10 (100 %), legend 2 at 50 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeId);
        preview->OpenPopup(*DataManager::Stores().Find(c.storeId));
        EXPECT_EQ(Shown(preview, "Obj_GemButton"), c.gems);
        EXPECT_EQ(Shown(preview, "Obj_AdsButton"), c.video);
        EXPECT_EQ(TextOf(preview, "Text_Gold"), c.gold);
        EXPECT_EQ(TextOf(preview, "Text_Card"), c.cards);
        preview->Close();
    }
    preview->OpenPopup(*DataManager::Stores().Find(12));
    EXPECT_TRUE(Shown(preview, "UniqueCard"));
    // A grade that is not certain keeps its line and gets its chance in red.
    EXPECT_EQ(preview->mUniqueCard.Text_Count->text, "x1 <color=red>(30%)</color>");
    EXPECT_FALSE(Shown(preview, "LegendCard")) << "a legend chance of 0 has no line";
}

// Tests the text functions on a row built by hand, without a window. Equal bounds give one number,
// different ones a range.
TEST_F(PotWindowsTest, ThePreviewsTextsFollowTheChestRow) {
    ChestProto chest;
    chest.MinGold = chest.MaxGold = 500;
    EXPECT_EQ(PotInfoText::Gold(chest), "500");
    chest.MinGold = 300;
    EXPECT_EQ(PotInfoText::Gold(chest), "300 ~ 500");
    chest.NormalCardCount = 4;
    chest.UniqueCardCount = 1;
    chest.UniqueCardPercent = 100;
    // The unique card is certain at 100 %, so 4 + 1 gives "x5". At 12.5 % it drops out of the sum
    // and "x4" is left.
    EXPECT_EQ(PotInfoText::SureCards(chest), "x5");
    EXPECT_EQ(PotInfoText::Grade(1, 100), "x1");
    // 12.5 has an exact float value, so the expected text does not depend on rounding.
    chest.UniqueCardPercent = 12.5f;
    EXPECT_EQ(PotInfoText::SureCards(chest), "x4");
    EXPECT_EQ(PotInfoText::Grade(1, 12.5f), "x1 <color=red>(12.5%)</color>");
}

// After a purchase with gems the preview is done as soon as the reveal is up. It hands its store
// id on, and that is what makes the reveal offer the chest again.
TEST_F(PotWindowsTest, BuyingInThePreviewClosesItAndRevealsWithBuyAgain) {
    model->Currency.PayCash = 500;
    backend->Answer("OpenChargeChest", [](const nlohmann::json&) {
        return nlohmann::json{{"Chest", {{"Id", 106}, {"GetGold", 900}, {"GetFreeCash", 0}, {"Gold", 900}, {"FreeCash", 0},
                                         {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()},
                                         {"NewGetCardCount", 0}}},
                              {"FreeCash", 0}, {"PayCash", 200}, {"DailyQuest", nlohmann::json::object()},
                              {"Achievement", nlohmann::json::object()}};
    });
    auto shown = preview->OpenPopup(*DataManager::Stores().Find(21));
    ASSERT_TRUE(Tap("PopupPotInfo/Obj_GemButton"));
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }));
    EXPECT_TRUE(shown->IsDone);
    EXPECT_EQ(reveal->StoreID(), 21);
    // Gold is the one reward, so this step is also the end, where the balance becomes the answer's
    // 200 (500 less the price of 300).
    reveal->OnClickOpenItems();
    EXPECT_EQ(model->Currency.PayCash, 200) << "the reveal applied the answer";
    EXPECT_TRUE(Shown(reveal, "Button_Buy"));
}

// One gem short of the price of 300. The frames after the toast would let a late request reach the
// backend.
TEST_F(PotWindowsTest, ShortOfGemsThePreviewSendsNothing) {
    model->Currency.PayCash = 299;
    preview->OpenPopup(*DataManager::Stores().Find(21));
    ASSERT_TRUE(Tap("PopupPotInfo/Obj_GemButton"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50004));
    Frames(3);
    EXPECT_EQ(backend->Calls("OpenChargeChest"), 0);
}

// Unlike a purchase with gems, a claim keeps the preview's result open until the reveal is closed.
TEST_F(PotWindowsTest, ThePreviewClaimsItsOwnVideoAndClosesAfterTheReveal) {
    auto shown = preview->OpenPopup(*DataManager::Stores().Find(11));
    ASSERT_TRUE(Tap("PopupPotInfo/Obj_AdsButton"));
    WatchVideo();
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }));
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"storeId", 11}, {"type", 0}}));
    reveal->OnClickOpenItems();
    reveal->Close();
    ASSERT_TRUE(FramesUntil([&] { return shown->IsDone; }));
    EXPECT_EQ(backend->Calls("OpenAdsChest"), 1);
    // The cooldown from the answer has reached the model, so the pot shows as taken wherever it is
    // listed.
    EXPECT_TRUE(model->AdsTime.contains("BronzePot"));
}

TEST_F(PotWindowsTest, TheDropRatesListEveryChestButTheGiftByType) {
    auto* rates = registry->PopupProbability();
    rates->OpenPopup();
    const auto& rows = rates->mScrollView->CellData();
    // Must hold before rows.front() is used below, which is undefined on an empty list.
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NE(rows[i].ChestType, ChestType::CreateGift);
        // Comparing neighbours is enough to prove the order, and equal types are allowed because
        // several chests share one.
        if (i > 0) EXPECT_LE(static_cast<int>(rows[i - 1].ChestType), static_cast<int>(rows[i].ChestType));
    }
    // Two Bronze rows (103, then 121) keep table order.
    std::vector<int> bronze;
    for (const auto& row : rows)
        if (row.ChestType == ChestType::Bronze) bronze.push_back(row.ID);
    // Holds only if the sort by type is stable: 103 stands before 121 in the table and has to stay
    // there.
    EXPECT_EQ(bronze, (std::vector<int>{103, 121}));

    // The list creates its cells over the next frames, so there is nothing to find right after
    // opening.
    Frames(2);
    auto* cell = rates->gameObject().GetComponentInChildren<ProbabilityListCell>();
    ASSERT_TRUE(cell);
    const ChestProto& first = rows.front();   // the Star chest 101: no unique, no legend
    // The cell found first is read as the one of the first row; checking that row's id confirms
    // which chest the 100% and 0% belong to.
    EXPECT_EQ(cell->mText_Normal->text, "100%");
    EXPECT_EQ(cell->mText_Legend->text, "0%");
    EXPECT_EQ(first.ID, 101);
}
