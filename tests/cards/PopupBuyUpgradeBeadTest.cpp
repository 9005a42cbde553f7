// The bead purchase popup over the sample settings (10 gems a bead, at most 50 a purchase): the
// count buttons within what the gems allow, the store prompt when short, the count a purchase
// answers, and free gems claimed only for this popup's own video.
#include <gtest/gtest.h>

#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "cards/CardStandIns.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "tests/lobby/StageSelectFixture.h"

using nlohmann::json;

namespace {

// Drives the bead purchase popup through its click handlers and compares three things: what the
// popup shows, what reached the scripted backend and what the popup's result answers. The
// constructor registers the card templates, fetches the popup from the registry and scripts an
// answer worked out from the model at the moment of the request. A test sets the gems, opens the
// popup, clicks and then runs frames until the answer has landed. The rule that picks the next
// count is also checked alone, as a table of inputs without a popup.
class PopupBuyUpgradeBeadTest : public StageSelectTest {
protected:
    PopupBuyUpgradeBeadTest() {
        RegisterCardTemplates();
        popup = registry->PopupBuyUpgradeBead();
        // The answer carries new totals, not differences: with 2 beads and 100 gems, a count of 7
        // answers 9 beads and 30 gems. Everything left is answered as paid gems.
        backend->responders["BuyUpgradeBead"] = [this](const json& body) {
            const int count = body["buyCount"].get<int>();
            return json{{"UpgradeBead", model->Currency.UpgradeBead + count},
                        {"FreeCash", 0},
                        {"PayCash", model->Currency.Cash() - 10 * count}};
        };
    }
    // Clears the free part so that the total is exactly the given number. It may also be called
    // while the popup is open, because the count buttons read the balance at the click.
    void SetGems(int gems) {
        model->Currency.FreeCash = 0;
        model->Currency.PayCash = gems;
    }
    std::string Count() { return TextOf(popup, "Text_BuyCount"); }
    bool PlusGrey() { return popup->mPlusButton->EffectFactor() > 0; }
    bool MinusGrey() { return popup->mMinusButton->EffectFactor() > 0; }

    // Checks before each frame and once more after the last, so a condition met in the final frame
    // still counts. A condition that already holds costs no frame.
    template <typename Done>
    bool FramesUntil(Done done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    PopupBuyUpgradeBead* popup = nullptr;
};

TEST(BeadCountTest, EachButtonStaysWithinTheGemsReachAndOnePurchasesMost) {
    using B = BeadCountButton;
    struct Case {
        B button;
        int count, afford, maxBuy, expected;
    };
    // The upper bound is the smaller of afford and maxBuy, and the count never drops below 1. Max
    // with afford 7 and a limit of 5 gives 5; Plus at 3 with afford 3 stays at 3; with nothing
    // affordable the answer is 1, not 0.
    const Case cases[] = {
        {B::Max, 1, 0, 50, 1},  {B::Plus, 1, 0, 50, 1},  {B::Minus, 1, 0, 50, 1},   // nothing affordable
        {B::Max, 1, 7, 5, 5},   {B::Plus, 5, 7, 5, 5},                             // the purchase limit
        {B::Max, 1, 3, 10, 3},  {B::Plus, 2, 3, 10, 3},  {B::Plus, 3, 3, 10, 3},   // the gems' reach
        {B::Minus, 2, 9, 10, 1}, {B::Minus, 1, 9, 10, 1}, {B::Min, 8, 9, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextBeadCount(c.button, c.count, c.afford, c.maxBuy), c.expected)
            << static_cast<int>(c.button) << " from " << c.count << ", afford " << c.afford << ", max " << c.maxBuy;
}

TEST_F(PopupBuyUpgradeBeadTest, TooFewGemsForOneBeadLeadsToTheStoreAndSendsNothing) {
    ASSERT_TRUE(popup);
    // One gem below the price of a single bead, so the affordable count is 0 while the popup still
    // shows 1.
    SetGems(9);
    auto result = popup->OpenPopup();
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(TextOf(popup, "Text_PriceGem"), "10");
    EXPECT_NE(popup->mText_PriceGem->color, engine::Color::White()) << "the price is shown short";
    EXPECT_TRUE(PlusGrey());
    EXPECT_TRUE(MinusGrey());
    popup->OnClickPlus();
    popup->OnClickMax();
    EXPECT_EQ(Count(), "1");
    popup->OnClickBuy();
    // The prompt needs frames to come up before its text can be read and its button tapped.
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(3);
    EXPECT_EQ(backend->Calls("BuyUpgradeBead"), 0);
    // Asserted, not expected, because the value below is only meaningful once the result is done.
    // A value of 0 means that nothing was bought.
    ASSERT_TRUE(result->IsDone) << "every popup above the lobby closes on the way to the store";
    EXPECT_EQ(result->Value, 0);
}

TEST_F(PopupBuyUpgradeBeadTest, ThePlusButtonGreysAtTheGemsReachOrThePurchaseLimit) {
    SetGems(30);   // afford 3
    popup->OpenPopup();
    popup->OnClickPlus();
    EXPECT_FALSE(PlusGrey());
    EXPECT_FALSE(MinusGrey()) << "at 2";
    popup->OnClickPlus();
    // A third click from 2 would reach 4, but 30 gems pay for three beads, so the count stays at
    // 3.
    popup->OnClickPlus();
    EXPECT_EQ(Count(), "3");
    EXPECT_TRUE(PlusGrey());
    EXPECT_EQ(popup->mText_PriceGem->color, engine::Color::White());
    popup->OnClickMinus();
    popup->OnClickMinus();
    EXPECT_EQ(Count(), "1");
    EXPECT_TRUE(MinusGrey());

    // Raised with the popup still open: Max now has 1000 affordable beads and must stop at the
    // purchase limit of 50 instead.
    SetGems(10000);   // afford 1000, at most 50
    popup->OnClickMax();
    EXPECT_EQ(Count(), std::to_string(DataManager::GameSettings().UpgradeBeadMaxBuyCount));
    EXPECT_TRUE(PlusGrey());
    popup->OnClickPlus();
    EXPECT_EQ(Count(), "50");
}

TEST_F(PopupBuyUpgradeBeadTest, APurchaseAnswersTheCountSentAndARefusalKeepsThePopup) {
    SetGems(100);
    model->Currency.UpgradeBead = 2;
    auto closed = popup->OpenPopup();
    popup->Close();
    EXPECT_EQ(closed->Value, 0) << "closed without buying";

    auto result = popup->OpenPopup();
    // The count starts at 1, so six clicks make 7. That costs 70 of the 100 gems and takes the
    // beads from 2 to 9.
    for (int i = 0; i < 6; ++i) popup->OnClickPlus();
    popup->OnClickBuy();
    ASSERT_TRUE(FramesUntil([&] { return result->IsDone; }, 20));
    EXPECT_EQ(backend->Calls("BuyUpgradeBead"), 1);
    EXPECT_EQ(backend->bodies.back()["buyCount"], 7);
    EXPECT_EQ(result->Value, 7);
    EXPECT_EQ(model->Currency.UpgradeBead, 9);
    EXPECT_EQ(model->Currency.Cash(), 30);

    backend->responders["BuyUpgradeBead"] = [](const json&) { return ScriptedBackend::Refusal(50004); };
    // The 30 gems left still pay for one bead, so this click reaches the backend and meets the
    // refusal rather than the store prompt.
    result = popup->OpenPopup();
    popup->OnClickBuy();
    Frames(5);
    EXPECT_EQ(networkUi->shown, (std::vector<int>{50004}));
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(Count(), "1") << "the count survives a refusal";
    EXPECT_EQ(model->Currency.UpgradeBead, 9);
}

TEST_F(PopupBuyUpgradeBeadTest, FreeGemsAreClaimedOnceForThisPopupsOwnVideoAndARefusalIsNotSentAgain) {
    AdsService::Instance().Reset();
    // The ad service is one shared instance, so it is reset before and after the test. The video
    // is set to end with a reward, and the reward callback comes first.
    AdsService::Instance().SetSettings({AdsOutcome::Rewarded, AdsCallbackOrder::RewardFirst});
    auto* ads = engine::GameObject::Create("AdsManager", &manager->gameObject())->AddComponent<AdsManager>();
    ads->InitLoad("player");
    backend->responders["GetFreeGemWithAds"] = [](const json&) {
        return json{{"AdsTime", {{"FreeGem", "2030-01-01T00:00:00.000Z"}}}, {"GetFreeCash", 20}, {"FreeCash", 20}};
    };
    SetGems(0);
    popup->OpenPopup();
    ASSERT_TRUE(Shown(popup, "Obj_FreeGem"));
    // The event is raised without a click on this popup's button, so the popup must not take it as
    // its own reward.
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_FREE_GEM);   // another screen's video
    Frames(5);
    EXPECT_EQ(backend->Calls("GetFreeGemWithAds"), 0);

    popup->OnClickGetFreeGem();
    ASSERT_TRUE(FramesUntil([&] { return backend->Calls("GetFreeGemWithAds") > 0; }, 60));
    // The wait above stops at the first request. These extra frames give a second one time to
    // appear, which the exact count would then catch.
    Frames(5);
    EXPECT_EQ(backend->Calls("GetFreeGemWithAds"), 1);
    EXPECT_EQ(model->Currency.FreeCash, 20);
    EXPECT_EQ(TextOf(popup, "Text_CurrentGem"), "20");
    EXPECT_FALSE(Shown(popup, "Obj_FreeGem"));

    // A refused claim shows its popup once and is not sent again.
    backend->responders["GetFreeGemWithAds"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    // The handler is called directly, since the free gem object is hidden after the first claim.
    // The call count goes on from 1, hence the wait for more than 1.
    popup->OnClickGetFreeGem();
    ASSERT_TRUE(FramesUntil([&] { return backend->Calls("GetFreeGemWithAds") > 1; }, 60));
    Frames(30);
    EXPECT_EQ(backend->Calls("GetFreeGemWithAds"), 2);
    AdsService::Instance().Reset();
}

}  // namespace
