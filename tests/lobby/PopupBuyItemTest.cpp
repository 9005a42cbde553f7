// The item purchase popup: one piece at the price or a bundle at the bundle price, after a
// confirmation; too little gold leads to the store instead.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "lobby/PopupBuyItem.h"

using nlohmann::json;

namespace {

class PopupBuyItemTest : public StageSelectTest {
protected:
    PopupBuyItemTest() {
        item = *DataManager::Items().Find(1);   // 200 gold, a bundle of 5 for 900
        popup = registry->PopupBuyItem();
        // The reply echoes the requested count as the number held and gives a fixed balance of 7.
        // No price subtracted from the gold in these tests gives 7, so a balance of 7 must come
        // from the reply.
        backend->responders["BuyStageItems"] = [](const json& body) {
            return json{{"StageItem", {{"1", body["count"].get<int>()}}}, {"Gold", 7}};
        };
    }
    ItemProto item;
    PopupBuyItem* popup = nullptr;
};

TEST_F(PopupBuyItemTest, ItShowsTheRowsPricesAndBundle) {
    ASSERT_TRUE(popup);
    popup->OpenPopup(item);
    EXPECT_EQ(TextOf(popup, "Text_Price"), "200");
    EXPECT_EQ(TextOf(popup, "Text_BundlePrice"), "900");
    EXPECT_EQ(TextOf(popup, "Text_BundleCount"), "X 5");
    EXPECT_EQ(TextOf(popup, "Text_Desc"), "Shield desc");
    EXPECT_EQ(popup->mImage_Item.size(), 2u);
}

TEST_F(PopupBuyItemTest, GoldEqualToThePriceBuysOnceConfirmed) {
    // Gold exactly at the price is the boundary: 200 against 200 must pass, so the check may
    // refuse only a smaller amount.
    model->Currency.Gold = 200;
    auto result = popup->OpenPopup(item);
    ASSERT_TRUE(Tap("PopupBuyItem/Window/Obj_One/Button_Buy"));
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::WOULD_YOU_BUY));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    ASSERT_EQ(backend->Calls("BuyStageItems"), 1);
    EXPECT_EQ(backend->bodies.back()["itemId"], 1);
    EXPECT_EQ(backend->bodies.back()["count"], 1);
    EXPECT_EQ(model->StageItems[1], 1);
    // Subtracting the price locally would give 200 - 200 = 0; the 7 shows that the model takes the
    // balance from the reply.
    EXPECT_EQ(model->Currency.Gold, 7);
    EXPECT_TRUE(result->IsDone) << "a purchase closes the popup";
}

TEST_F(PopupBuyItemTest, ABundleSendsItsCountAndDecliningSendsNothing) {
    model->Currency.Gold = 1000;
    auto result = popup->OpenPopup(item);
    ASSERT_TRUE(Tap("PopupBuyItem/Window/Obj_Bundle/Button_BuyBundle"));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_No"));
    // The frames give a request time to go out, so the count of zero below means that none was
    // made, not that it is still waiting.
    Frames(3);
    EXPECT_EQ(backend->Calls("BuyStageItems"), 0);
    EXPECT_FALSE(result->IsDone) << "declined: the popup stays";
    ASSERT_TRUE(Tap("PopupBuyItem/Window/Obj_Bundle/Button_BuyBundle"));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    // The count sent is in pieces: one bundle of item 1 goes out as 5, not as 1.
    EXPECT_EQ(backend->bodies.back()["count"], 5);
    EXPECT_EQ(model->StageItems[1], 5);
}

TEST_F(PopupBuyItemTest, TooLittleGoldOffersTheStoreAndARefusalKeepsThePopup) {
    // One gold short of the bundle's 900 but well above the single price of 200, so the bundle
    // button must compare with its own price.
    model->Currency.Gold = 899;
    auto result = popup->OpenPopup(item);
    ASSERT_TRUE(Tap("PopupBuyItem/Window/Obj_Bundle/Button_BuyBundle"));
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::NOT_ENOUGH_GOLD_GO_TO_STORE));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(3);
    EXPECT_EQ(backend->Calls("BuyStageItems"), 0);
    EXPECT_TRUE(result->IsDone) << "every popup above the lobby closes on the way to the store";
    // The swipe to the store takes time, so the panel is read only after sixty frames.
    Frames(60);
    EXPECT_EQ(panel->CurrentSwipeType(), MainSwipeType::Store);

    // With exactly 900 the gold check passes and the request goes out. The refusal then comes from
    // the backend: its code reaches the network UI, the popup stays open and no gold is taken.
    model->Currency.Gold = 900;
    backend->responders["BuyStageItems"] = [](const json&) { return ScriptedBackend::Refusal(50003); };
    result = popup->OpenPopup(item);
    ASSERT_TRUE(Tap("PopupBuyItem/Window/Obj_Bundle/Button_BuyBundle"));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(5);
    EXPECT_EQ(networkUi->shown, (std::vector<int>{50003}));
    EXPECT_FALSE(result->IsDone);
    EXPECT_EQ(model->Currency.Gold, 900);
}

}  // namespace
