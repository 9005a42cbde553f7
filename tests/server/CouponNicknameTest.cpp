// Coupons in two steps (the redemption puts the coupon's item in the inventory, "GetCouponItem"
// exchanges it for its store row's goods) and the paid nickname change with its stored credit.
#include <string>

#include "GameFunctionFixture.h"
#include "server/Protocol.h"

namespace {

class CouponNicknameTest : public GameFunctionFixture {
protected:
    void SetUp() override {
        GameFunctionFixture::SetUp();
        if (IsSkipped()) return;
        // Store row 62: 600 gems, 10000 gold, two chests 106, ten pieces of card 2000004.
        mServer->AddCoupon({"WARRIOR", "coupon.warrior", "Warrior Gift", 0, 62});
        // The two codes differ only in their first field. They stand for the same item, which the
        // test uses to show that one player can redeem it once.
        mServer->AddCoupon({"WARRIOR2", "coupon.warrior", "Warrior Gift", 0, 62});
        // The last field is the store row, and 0 names none, so this code can be redeemed but its
        // item cannot be exchanged.
        mServer->AddCoupon({"NOGOODS", "coupon.none", "Empty Gift", 0, 0});
    }
    json Redeem(const std::string& code) { return Call(mPlayer, "RedeemCoupon", {{"CouponCode", code}}); }
    int ItemsNamed(const std::string& name) {
        int count = 0;
        // The local copy keeps the payload alive while the loop runs over it. Being const, it
        // needs the "UserInventory" key to be present, because a const lookup does not add a
        // missing one.
        const json payload = Combined()["InfoResultPayload"];
        for (const auto& item : payload["UserInventory"]) count += item["DisplayName"] == name;
        return count;
    }
    // Gives 0 for success, as Refusal does, and 1 for any refusal. Where the reason matters, the
    // test calls CreateNickname itself and reads the error name.
    int Rename(const std::string& name) {
        json reply = Call(mPlayer, "CreateNickname", {{"DisplayName", name}});
        return reply.value("ok", false) ? 0 : 1;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(CouponNicknameTest);

}  // namespace

TEST_P(CouponNicknameTest, ACouponItemIsExchangedOnceForItsConfiguredGoods) {
    EXPECT_EQ(Refusal("GetCouponItem", {{"product_name", "Warrior Gift"}}), GameError::ERR_WRONG_COUPON_NUMBER)
        << "no redemption yet";
    ASSERT_TRUE(Redeem("WARRIOR")["ok"]);
    ASSERT_EQ(ItemsNamed("Warrior Gift"), 1);
    // Taken before the exchange so that the checks below compare differences and do not depend on
    // what the account started with.
    const int64_t gold = Currency("GO"), paid = Currency("PC");
    json first = Cloud(mPlayer, "GetCouponItem", {{"product_name", "Warrior Gift"}}, "coupon-1");
    // The item is already consumed here, so a second run would have been refused. An equal reply
    // can only be the cached one.
    EXPECT_EQ(Cloud(mPlayer, "GetCouponItem", {{"product_name", "Warrior Gift"}}, "coupon-1"), first);
    json reply = Result(first);
    EXPECT_EQ(reply["GetGold"], 10000);
    EXPECT_EQ(reply["GetPayCash"], 600);
    EXPECT_EQ(reply["Chests"], (json{{"106", 2}}));
    EXPECT_EQ(reply["GetCards"]["2000004"], 10);
    EXPECT_EQ(Currency("GO"), gold + 10000);
    EXPECT_EQ(Currency("PC"), paid + 600);
    EXPECT_EQ(ItemsNamed("Warrior Gift"), 0) << "the item is consumed";
    // No earlier call id is reused here, so the function runs again and finds no item to exchange.
    EXPECT_EQ(Refusal("GetCouponItem", {{"product_name", "Warrior Gift"}}), GameError::ERR_WRONG_COUPON_NUMBER);
    EXPECT_EQ(Currency("GO"), gold + 10000) << "granted once";

    // Another code of the same item is refused and stays unspent for other players.
    json again = Redeem("WARRIOR2");
    // The item has left the inventory by now, so the refusal rests on the earlier redemption and
    // not on an item still held.
    EXPECT_EQ(ErrorName(again), "CouponAlreadyRedeemed");
    EXPECT_EQ(ItemsNamed("Warrior Gift"), 0);
    Player other = Guest("device-2");
    EXPECT_TRUE(Call(other, "RedeemCoupon", {{"CouponCode", "WARRIOR2"}})["ok"]);

    // A coupon whose entry names no store row gives nothing and keeps its item.
    ASSERT_TRUE(Redeem("NOGOODS")["ok"]);
    EXPECT_EQ(Refusal("GetCouponItem", {{"product_name", "Empty Gift"}}), GameError::ERR_WRONG_COUPON_NUMBER);
    EXPECT_EQ(ItemsNamed("Empty Gift"), 1);
}

TEST_P(CouponNicknameTest, ARenameIsPaidOnceAndThePaymentOutlivesARefusedName) {
    Player other = Guest("device-2");
    ASSERT_TRUE(Call(other, "CreateNickname", {{"DisplayName", "Taken"}})["ok"]);
    ASSERT_EQ(Rename("First"), 0) << "the first name is free";
    EXPECT_EQ(ErrorName(Call(mPlayer, "CreateNickname", {{"DisplayName", "Second"}})), "NicknameChangeNotPaid")
        << "no free rename";

    SetCurrency("FC", 150);
    // Without any PC the whole price has to come from FC: 150 - 100 = 50.
    SetCurrency("PC", 0);
    ASSERT_FALSE(Run("ChangeNickname").is_null());
    EXPECT_EQ(Currency("FC"), 50) << "the change costs NicknameChangePrice gems";
    EXPECT_EQ(ErrorName(Call(mPlayer, "CreateNickname", {{"DisplayName", "Taken"}})), "NameNotAvailable");
    // The refused name did not use up the payment. The remaining 50 would not cover another 100,
    // so an accepted call here means that nothing was charged.
    EXPECT_EQ(Refusal("ChangeNickname"), 0);
    EXPECT_EQ(Currency("FC"), 50) << "the next try is free";

    Restart(Config());
    // The new server needs the game functions registered again. The payment itself has to come
    // back from the stored account.
    server::RegisterGameFunctions(*mServer);
    EXPECT_EQ(Refusal("ChangeNickname"), 0);
    EXPECT_EQ(Currency("FC"), 50) << "still free after a restart";
    ASSERT_EQ(Rename("Second"), 0);
    EXPECT_EQ(ErrorName(Call(mPlayer, "CreateNickname", {{"DisplayName", "Third"}})), "NicknameChangeNotPaid")
        << "the payment is spent by the rename";
    // With the credit used, the full price is due again, and 50 FC with no PC is too little.
    EXPECT_EQ(Refusal("ChangeNickname"), GameError::ERR_NOT_ENOUGH_GEM);
}
