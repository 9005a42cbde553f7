// The chest reveal driven as a player would: a tap per reward, open all, buy again and close.
// Sample cards: 1000001 Normal, 1000003 Rare, 1000004 Unique, 1000005 and 2000005 Legend.
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "backend/CardData.h"
#include "engine/Log.h"
#include "store/PopupGotcha.h"

namespace {

constexpr int kNormal = 1000001, kRare = 1000003, kUnique = 1000004, kLegend = 1000005, kLegend2 = 2000005;

// Each piece goes into both maps: GetCards says how many this chest grants, Cards holds the
// player's record of the card. A count of 0 is entered as well, which the tests use for cards that
// must not show.
ChestData Chest(int gold, int gems, std::vector<std::pair<int, int>> pieces, int id = 104) {
    ChestData chest;
    chest.ID = id;
    chest.GetGold = gold;
    chest.GetFreeCash = gems;
    for (auto [card, count] : pieces) {
        chest.GetCards[card] = count;
        chest.Cards[card] = CardData(card, count);
    }
    return chest;
}

// Spawns one reveal and steps it either by tapping its window or by calling the click handler
// directly. Newest and Preview turn what is on screen into short strings, so a whole reveal can be
// written as a table of expected steps.
class PopupGotchaTest : public StoreTest {
protected:
    PopupGotchaTest() { gotcha = Spawn<PopupGotcha>(StoreTemplates::POPUP_GOTCHA); }

    // What the newest shown slot holds: "gold 250", "gem 5" or "card 1000001 X 3".
    std::string Newest() {
        if (gotcha->AliveSlots().empty()) return "<none>";
        // Slots are kept in the order they were shown, so the last one belongs to the latest step.
        GotchaRewardSlot* slot = gotcha->AliveSlots().back().Get();
        // One slot can show a card or a currency, and which of its parts is switched on tells the
        // kind.
        if (slot->mCardSlot->gameObject().ActiveSelf()) {
            const auto& card = slot->mCardSlot->Data();
            return "card " + std::to_string(card ? card->ID : 0) + " " + slot->mCardSlot->mText_CardPieceCount->text;
        }
        // The count text brings its own "X ", so 250 gold reads "gold X 250".
        return slot->mOtherInfo.Image_Icon->sprite + " " + slot->mOtherInfo.Text_Count->text;
    }
    // The preview frame's sprite, or "hidden".
    std::string Preview() {
        auto* preview = gotcha->mImage_PreviewCard.Get();
        // A hidden frame may still carry a sprite, so its visibility decides first.
        return preview->gameObject().ActiveSelf() ? preview->sprite : "hidden";
    }
    bool CloseShown() { return gotcha->mObj_Close->ActiveSelf(); }
    bool BuyShown() { return Shown(gotcha, "Button_Buy"); }
    bool OpenAllShown() { return gotcha->mObj_OpenAll->ActiveSelf(); }

    PopupGotcha* gotcha = nullptr;
};

}  // namespace

// Gold comes first, then gems, then the cards by rising grade. After each tap the frame previews
// the reward that comes next: "empty_bg" for gems, the grade's background for a card, and hidden
// when nothing is left. Before the first tap it is "empty_bg" even if a card comes first.
TEST_F(PopupGotchaTest, EachStepShowsTheNextRewardAndPreviewsTheOneAfter) {
    struct Step {
        std::string shown, preview;
    };
    struct Case {
        const char* name;
        ChestData chest;
        std::string previewBefore;
        std::vector<Step> steps;
    };
    // In the Legend case the cards are entered as 2000005, 1000001, 1000005 and shown as 1000001,
    // 1000005, 2000005: the grade decides first, then the lower id. With the gold that makes four
    // steps.
    const Case cases[] = {
        {"gold only", Chest(250, 0, {}), "empty_bg", {{"gold X 250", "hidden"}}},
        {"gold and gems", Chest(250, 5, {}), "empty_bg", {{"gold X 250", "empty_bg"}, {"gem X 5", "hidden"}}},
        {"a card of no pieces is neither counted nor shown", Chest(0, 5, {{kNormal, 0}, {kRare, 2}}), "empty_bg",
         {{"gem X 5", "bg_rare"}, {"card 1000003 X 2", "hidden"}}},
        {"Legend, Normal, Legend: Normal first, the Legends in their order",
         Chest(100, 0, {{kLegend2, 1}, {kNormal, 4}, {kLegend, 2}}), "empty_bg",
         {{"gold X 100", "bg_normal"},
          {"card 1000001 X 4", "bg_legend"},
          {"card 1000005 X 2", "bg_legend"},
          {"card 2000005 X 1", "hidden"}}},
        {"cards only", Chest(0, 0, {{kUnique, 1}, {kRare, 3}}), "empty_bg",
         {{"card 1000003 X 3", "bg_unique"}, {"card 1000004 X 1", "hidden"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = gotcha->OpenPopup(c.chest);
        ASSERT_TRUE(result);
        EXPECT_EQ(gotcha->MaxIndex(), static_cast<int>(c.steps.size()));
        EXPECT_EQ(Preview(), c.previewBefore);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // Checked before every tap, so the close button may appear only once the last reward
            // is out.
            EXPECT_FALSE(CloseShown());
            ASSERT_TRUE(Tap("PopupGotcha/Window"));
            EXPECT_EQ(Newest(), c.steps[i].shown);
            EXPECT_EQ(Preview(), c.steps[i].preview);
        }
        EXPECT_TRUE(CloseShown());
        // This reveal was opened from bare chest data without a store row, so there is nothing to
        // buy again.
        EXPECT_FALSE(BuyShown());
        gotcha->OnClickOpenItems();   // past the end: nothing more
        EXPECT_EQ(static_cast<int>(gotcha->AliveSlots().size()), gotcha->MaxIndex());
        Back();
        EXPECT_FALSE(result->IsDone) << "the back key never closes the reveal";
        ASSERT_TRUE(Tap("PopupGotcha/Obj_Close"));
        EXPECT_TRUE(result->IsDone);
        // Closing must clear the slots, because the next case opens the same popup and counts from
        // none.
        EXPECT_TRUE(gotcha->AliveSlots().empty());
        Frames(1);
    }
}

// Without a reward there is no step to tap through, so the close button has to be there from the
// start or the player would be stuck. A card of 0 pieces counts as nothing.
TEST_F(PopupGotchaTest, AChestWithNothingToShowIsAtItsEndAtOnce) {
    for (ChestData chest : {Chest(0, 0, {}), Chest(0, 0, {{kNormal, 0}})}) {
        auto result = gotcha->OpenPopup(chest);
        EXPECT_EQ(gotcha->MaxIndex(), 0);
        EXPECT_TRUE(CloseShown());
        EXPECT_FALSE(OpenAllShown());
        EXPECT_EQ(Preview(), "hidden");
        ASSERT_TRUE(Tap("PopupGotcha/Obj_Close"));
        EXPECT_TRUE(result->IsDone);
    }
}

TEST_F(PopupGotchaTest, ACardTheAnswerLeavesOutIsShownFromItsRowAndOneWithNoRowIsSkipped) {
    // Captures from before the popup opens, so that the error logged for the unknown card is not
    // missed.
    engine::LogCapture log;
    ChestData chest = Chest(0, 0, {{kRare, 2}});
    // Three cards are granted, but just two can be shown. The Normal one takes its count of 3 from
    // GetCards and, though added later, still comes before the Rare one.
    chest.GetCards[kNormal] = 3;   // no record in Cards
    chest.GetCards[424242] = 5;    // no table row at all
    gotcha->OpenPopup(chest);
    EXPECT_EQ(gotcha->MaxIndex(), 2) << "only the cards shown are steps";
    gotcha->OnClickOpenItems();
    EXPECT_EQ(Newest(), "card 1000001 X 3");
    gotcha->OnClickOpenItems();
    EXPECT_EQ(Newest(), "card 1000003 X 2");
    EXPECT_TRUE(CloseShown());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "424242"));
}

TEST_F(PopupGotchaTest, OpenAllShowsOneRewardAFrameAndOnlyAfterTheGiftTutorial) {
    // The tutorial step is read when the popup opens, so it is set before each OpenPopup.
    model->TutorialStep = TutorialStep::CreateGift;
    gotcha->OpenPopup(Chest(10, 0, {{kNormal, 1}}));
    EXPECT_FALSE(OpenAllShown()) << "not while the tutorial is at the gift or before";
    gotcha->OnClickOpenItems();
    EXPECT_FALSE(OpenAllShown());
    gotcha->Close();

    model->TutorialStep = TutorialStep::CardSettingInfo;
    // 10 gold, 5 gems and two cards are four steps.
    gotcha->OpenPopup(Chest(10, 5, {{kNormal, 1}, {kRare, 1}}));
    EXPECT_TRUE(OpenAllShown());
    ASSERT_TRUE(Tap("PopupGotcha/Obj_OpenAll"));
    EXPECT_FALSE(OpenAllShown());
    // The tap shows the first reward at once, and each frame after it adds one: 1, then 2, then 4
    // after three more frames, the last of which finds nothing left.
    EXPECT_EQ(gotcha->CurrentIndex(), 1) << "one at once";
    Frames(1);
    EXPECT_EQ(gotcha->CurrentIndex(), 2);
    Frames(3);
    EXPECT_EQ(gotcha->CurrentIndex(), 4);
    EXPECT_TRUE(CloseShown());
}

TEST_F(PopupGotchaTest, SlotsGoBackToThePoolAndServeTheNextReveal) {
    gotcha->OpenPopup(Chest(10, 5, {{kNormal, 1}}));
    for (int i = 0; i < 3; ++i) gotcha->OnClickOpenItems();
    gotcha->Close();
    // SlotCount includes the pooled slots, so it stays at 3 after the close, while AliveSlots
    // counts those in use.
    EXPECT_EQ(gotcha->SlotCount(), 3);
    gotcha->OpenPopup(Chest(0, 0, {{kNormal, 1}, {kRare, 1}}));
    gotcha->OnClickOpenItems();
    gotcha->OnClickOpenItems();
    EXPECT_EQ(gotcha->SlotCount(), 3) << "no new slot while pooled ones are left";
    EXPECT_EQ(gotcha->AliveSlots().size(), 2u);
}

namespace {
// "OpenChargeChest" answers of the Diamond chest row (store 21, 300 gems).
nlohmann::json ChargeAnswer(int gold, int freeCash, int payCash) {
    // GetGold is what the chest grants, and Gold is the balance after it: 200 granted gives 1200.
    // The outer FreeCash and PayCash are balances too. With gold and one card of 2 pieces the
    // reveal has two steps.
    return {{"Chest", {{"Id", 106}, {"GetGold", gold}, {"GetFreeCash", 0}, {"Gold", 1000 + gold}, {"FreeCash", 0},
                       {"Cards", nlohmann::json::object()}, {"GetCards", {{"1000001", 2}}}, {"NewGetCardCount", 0}}},
            {"FreeCash", freeCash},
            {"PayCash", payCash},
            {"DailyQuest", nlohmann::json::object()},
            {"Achievement", nlohmann::json::object()}};
}
// Parsed like an answer that has arrived, so a test can open the reveal of a bought chest without
// a call to the backend.
std::shared_ptr<ResponseGetChargeChest> ChargeReply(int gold, int freeCash, int payCash) {
    return ResponseBase::Parse<ResponseGetChargeChest>(ChargeAnswer(gold, freeCash, payCash));
}
}  // namespace

// The player's balances change at the last step, so the screen does not give the result away
// early. Store id 0 stands for no row and offers no second purchase.
TEST_F(PopupGotchaTest, ABoughtChestAppliesItsReplyAtTheEndAndOffersItAgainOnlyForAStoreRow) {
    for (int storeId : {0, 21}) {
        SCOPED_TRACE(storeId);
        // Set again in each round, because the round before has already applied its reply.
        model->Currency.Gold = 1000;
        model->Currency.PayCash = 900;
        gotcha->OpenPopup(ChargeReply(200, 0, 600), storeId);
        EXPECT_FALSE(BuyShown());
        gotcha->OnClickOpenItems();
        EXPECT_EQ(model->Currency.Gold, 1000) << "not before the end";
        gotcha->OnClickOpenItems();
        // 1000 + 200 gold, and the gems go from 900 to 600, the price of 300 paid. Both values
        // come from the reply.
        EXPECT_EQ(model->Currency.Gold, 1200);
        EXPECT_EQ(model->Currency.PayCash, 600);
        EXPECT_EQ(BuyShown(), storeId > 0);
        if (storeId > 0) EXPECT_EQ(TextOf(gotcha, "Text_Gem"), "300");
        gotcha->Close();
    }
}

// Each purchase costs 300: the first reply leaves 700 gems, the next two 400 and 100. The same
// popup starts over each time, so every round has to reach its end again before the buy button
// returns.
TEST_F(PopupGotchaTest, BuyAgainStartsAFreshRevealAfterEachPurchase) {
    model->Currency.PayCash = 1000;
    backend->AnswerInTurn("OpenChargeChest", {[](const nlohmann::json&) { return ChargeAnswer(300, 0, 400); },
                                              [](const nlohmann::json&) { return ChargeAnswer(400, 0, 100); }});
    auto result = gotcha->OpenPopup(ChargeReply(200, 0, 700), 21);
    // Two steps take the first reveal to its end, which applies the 700 gems that the next
    // purchase is paid from.
    gotcha->OnClickOpenItems();
    gotcha->OnClickOpenItems();
    for (int gold : {300, 400}) {
        SCOPED_TRACE(gold);
        ASSERT_TRUE(Tap("PopupGotcha/Button_Buy"));
        // The finished reveal stands at index 2 with its close button shown, so it cannot satisfy
        // this wait before the new chest is in.
        ASSERT_TRUE(FramesUntil([&] { return gotcha->CurrentIndex() == 0 && !CloseShown(); }));
        EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"storeId", 21}}));
        EXPECT_TRUE(gotcha->AliveSlots().empty()) << "the earlier slots are gone";
        EXPECT_EQ(Preview(), "empty_bg");
        EXPECT_FALSE(BuyShown());
        gotcha->OnClickOpenItems();
        EXPECT_EQ(Newest(), "gold X " + std::to_string(gold));
        gotcha->OnClickOpenItems();
        EXPECT_TRUE(BuyShown());
    }
    EXPECT_EQ(model->Currency.PayCash, 100);
    EXPECT_EQ(backend->Calls("OpenChargeChest"), 2);
    // The result of the first OpenPopup lasts through all purchases and is completed by closing,
    // so its caller waits for the whole chain.
    EXPECT_FALSE(result->IsDone);
}

// The price is compared with free and paid gems together. 100 + 199 is one short, so a toast
// appears and nothing is sent.
TEST_F(PopupGotchaTest, BuyAgainShortOfGemsOrRefusedLeavesTheEndAsItWas) {
    model->Currency.FreeCash = 100;
    model->Currency.PayCash = 199;   // 299 of 300
    gotcha->OpenPopup(ChargeReply(200, 100, 199), 21);
    gotcha->OnClickOpenItems();
    gotcha->OnClickOpenItems();
    ASSERT_TRUE(Tap("PopupGotcha/Button_Buy"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50004));
    EXPECT_EQ(backend->Calls("OpenChargeChest"), 0);

    // Now 600 gems pass the local check, and it is the backend that refuses. The two rewards and
    // both buttons must stay, or the player could neither try again nor leave.
    model->Currency.PayCash = 500;
    backend->Answer("OpenChargeChest", [](const nlohmann::json&) { return StoreBackend::Refusal(50004); });
    ASSERT_TRUE(Tap("PopupGotcha/Button_Buy"));
    Frames(5);
    EXPECT_EQ(backend->Calls("OpenChargeChest"), 1);
    EXPECT_TRUE(CloseShown());
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(gotcha->AliveSlots().size(), 2u);
}

// The slot picks its object by the name "Particle_" plus the chest type. A type without such an
// object, or a value outside the enum, hides them all, so nothing is left over from the type
// before.
TEST_F(PopupGotchaTest, APotParticleSlotShowsOnlyTheObjectOfTheChestType) {
    auto root = engine::GameObject::Create("Slot");
    auto gold = engine::GameObject::Create("Particle_Gold", root.get());
    auto silver = engine::GameObject::Create("Particle_Silver", root.get());
    // Added after the children, so they are in place however early the component looks for them.
    auto* slot = root->AddComponent<PotParticleSlot>();
    slot->Setup(ChestType::Gold);
    EXPECT_TRUE(gold->ActiveSelf());
    EXPECT_FALSE(silver->ActiveSelf());
    slot->Setup(ChestType::Mega);   // no object: all hidden
    EXPECT_FALSE(gold->ActiveSelf());
    EXPECT_FALSE(silver->ActiveSelf());
    slot->Setup(ChestType::Silver);
    EXPECT_TRUE(silver->ActiveSelf());
    slot->Setup(static_cast<ChestType>(99));
    EXPECT_FALSE(silver->ActiveSelf());
}
