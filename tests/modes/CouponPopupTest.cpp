// The coupon popups on a scripted backend: the redemption (a standard call naming the item it
// granted), the exchange of that item ("GetCouponItem"), the package's chests and the list of
// what the coupon gave.
#include <string>
#include <vector>

#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/ModeStandIns.h"
#include "store/PopupGotcha.h"
#include "tests/store/StoreFixture.h"

namespace {

using nlohmann::json;

// Runs the coupon popup against a scripted backend, from typing a code through redemption,
// exchange and chest reveals to the list of goods, and also resumes exchanges left pending in the
// save. Standard calls are scripted and counted apart from the game's own calls. The fixture
// starts with a redemption that succeeds; a test sets the model and any other answers before Enter
// starts the flow. RevealAll then steps frames until the popup is no longer busy, and Opened and
// Listed turn the requests and the shown slots into strings to compare.
json Item(const std::string& id, const std::string& instance, const std::string& name) {
    return {{"ItemId", id}, {"ItemInstanceId", instance}, {"DisplayName", name}};
}

class CouponPopupTest : public StoreTest {
protected:
    CouponPopupTest() {
        RegisterModeTemplates();
        popup = registry->PopupCoupon();
        result = registry->PopupCouponGetItem();
        // The redemption grants "Gift A"; the inventory lists an older item first.
        backend->standard["RedeemCoupon"] = {{"GrantedItems", {Item("coupon.a", "inst-9", "Gift A")}}};
        // With the older item in front, a flow that took the inventory's first entry would send
        // "Starter Pack" and fail the product name check.
        backend->standard["GetInventory"] = {
            {"Inventory", {Item("pack.starter", "inst-1", "Starter Pack"), Item("coupon.a", "inst-9", "Gift A")}}};
        backend->Answer("OpenPackageChest", ChestAnswer);
    }
    // Echoes the requested chest ID with no gold, gems or cards, so what the chests hold cannot
    // disturb the currency checks.
    static json ChestAnswer(const json& body) {
        return {{"Chest", {{"Id", body["chestId"]}, {"GetGold", 0}, {"GetFreeCash", 0},
                           {"Cards", json::object()}, {"GetCards", json::object()}}}};
    }
    // Returns as soon as the confirm is pressed. The redemption goes on over later frames, so the
    // caller has to wait for its outcome.
    void Enter(const std::string& code) {
        popup->OpenPopup();
        Frames(2);
        popup->mInputField_Coupon->Type(code);
        popup->OnClickConfirm();
    }
    // Closes every chest reveal as it comes until the redemption is over; how many there were.
    int RevealAll() {
        PopupGotcha* reveal = registry->PopupGotcha();
        int shown = 0;
        // The bound keeps a stuck flow from hanging the test; the check after the loop then
        // reports it. If the popup is not busy on entry, the result is 0.
        for (int i = 0; i < 2000 && popup->IsBusy(); ++i) {
            if (reveal->IsCanvasActive()) {
                // Counting relies on Close making the canvas inactive before the next pass, or one
                // chest would be counted twice.
                ++shown;
                reveal->OnClickOpenItems();
                reveal->Close();
            }
            Frames(1);
        }
        EXPECT_FALSE(popup->IsBusy());
        return shown;
    }
    // Lists requests in the order sent, including refused ones. The ID is dumped as JSON, so a
    // number gives 103 without quotes, while an ID sent as text would keep its quotes and fail the
    // comparison.
    std::vector<std::string> Opened() const {
        std::vector<std::string> opened;
        for (size_t i = 0; i < backend->calls.size(); ++i)
            if (backend->calls[i] == "OpenPackageChest") opened.push_back(backend->bodies[i]["chestId"].dump());
        return opened;
    }
    // The shown reward slots, each as "card" or its count text.
    std::vector<std::string> Listed() const {
        std::vector<std::string> listed;
        for (auto& ref : result->mRewardSlot) {
            StagePreviewRewardSlot* slot = ref.Get();
            if (!slot || !slot->gameObject().ActiveSelf()) continue;
            // A visible card slot decides the entry. Otherwise it is the icon's sprite and the
            // count, such as "gold X 500".
            if (slot->mCardSlot && slot->mCardSlot->gameObject().ActiveSelf()) listed.push_back("card");
            else listed.push_back(slot->mOtherInfo.Image_Icon->sprite + " " + slot->mOtherInfo.Text_Count->text);
        }
        return listed;
    }
    std::string Input() const { return popup->mInputField_Coupon->GetText(); }

    PopupCoupon* popup = nullptr;
    PopupCouponGetItem* result = nullptr;
};

}  // namespace

TEST_F(CouponPopupTest, ARedeemedCouponClaimsItsOwnItemRevealsEveryChestAndListsTheGoods) {
    model->Inventories = {{"pack.starter", "inst-1", "Starter Pack"}};
    backend->Answer("GetCouponItem", [](const json&) {
        // The Get fields are what was gained and feed the list; the plain ones are the new totals
        // and feed the model. So 500 gold is listed while the balance becomes 1500.
        return json{{"GetGold", 500}, {"Gold", 1500}, {"GetPayCash", 0}, {"PayCash", 0}, {"GetHeart", 3}, {"Heart", 8},
                    {"GetCards", {{"1000001", 5}}}, {"Cards", json::object()}, {"Chests", {{"103", 2}, {"104", 1}}},
                    {"NewGetCardCount", 0}};
    });
    Enter("WELCOME");
    // Two of chest 103 and one of 104.
    EXPECT_EQ(RevealAll(), 3);

    ASSERT_EQ(backend->Calls("GetCouponItem"), 1);
    // The exchange is sent before any chest is opened, and standard calls are recorded elsewhere,
    // so the first body is the exchange's.
    EXPECT_EQ(backend->bodies.front()["product_name"], "Gift A") << "the redeemed item, not the inventory's first";
    EXPECT_EQ(Opened(), (std::vector<std::string>{"103", "103", "104"})) << "map order, each as often as it came";
    EXPECT_EQ(model->Currency.Gold, 1500);
    EXPECT_EQ(model->Currency.Heart, 8);
    ASSERT_EQ(model->Inventories.size(), 2u) << "replaced by the inventory read after the exchange";
    EXPECT_EQ(model->Inventories[1].DisplayName, "Gift A");

    ASSERT_TRUE(result->IsCanvasActive());
    // Gold and hearts, no gem row for 0 gems, the card, then one row per chest with its count.
    const std::vector<std::string> listed = Listed();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[0], "gold X 500");
    EXPECT_EQ(listed[1], "heart X 3");
    EXPECT_EQ(listed[2], "card");
    // Looks for the count alone, which leaves the chest's icon name out of the test.
    EXPECT_NE(listed[3].find("X 2"), std::string::npos) << listed[3];
    EXPECT_NE(listed[4].find("X 1"), std::string::npos) << listed[4];
    EXPECT_TRUE(popup->IsCanvasActive()) << "the coupon popup stays beneath";
    EXPECT_EQ(Input(), "");
}

TEST_F(CouponPopupTest, ACouponOfAnItemAlreadyKnownByNameEndsWithItsNoticeAndClaimsNothing) {
    // The held item has instance inst-2 and the granted one inst-9, so the match cannot rest on
    // the instance ID.
    model->Inventories = {{"coupon.a", "inst-2", "Gift A"}};
    Enter("AGAIN");
    ASSERT_TRUE(FramesUntil([&] { return !GlobalPopupText().empty(); }));
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::ERR_ALREADY_GET_SAME_COUPON));
    // The redemption stays busy behind its notice, so the notice is answered before waiting for
    // the end.
    globalPopup->OnYesButton();
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
    EXPECT_EQ(backend->Calls("GetCouponItem"), 0);
    EXPECT_EQ(Input(), "AGAIN") << "the code is kept";
    // The scripted inventory holds two items; a size of 1 shows that it was not read in.
    ASSERT_EQ(model->Inventories.size(), 1u);
}

TEST_F(CouponPopupTest, ARefusedRedemptionOrExchangeEmptiesTheFieldAndGrantsNothing) {
    struct Case {
        const char* what;
        std::string code;
        bool redemptionRefused;
        // The expected number of exchange calls: 0 when the redemption is refused, since no item
        // was granted, and 1 when the exchange itself is refused.
        int claims;
    };
    const Case cases[] = {
        // An empty code goes to the backend as it is; its refusal is what the player sees.
        {"an empty code", "", true, 0},
        {"a code the backend does not hold", "NOPE", true, 0},
        {"an exchange the backend refuses", "EMPTY", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture. Without clearing, the second case would count two
        // redemptions instead of one.
        backend->calls.clear();
        backend->bodies.clear();
        backend->standardCalls.clear();
        model->Inventories = {{"pack.starter", "inst-1", "Starter Pack"}};
        model->Currency.Gold = 100;
        // "Empty Gift" is not in the inventory set above, so the third case gets past the
        // duplicate check and reaches the exchange.
        backend->standard["RedeemCoupon"] = c.redemptionRefused
                                               ? StoreBackend::StandardRefusal()
                                               : json{{"GrantedItems", {Item("coupon.none", "inst-5", "Empty Gift")}}};
        backend->Answer("GetCouponItem", [](const json&) { return StoreBackend::Refusal(50026); });
        Enter(c.code);
        ASSERT_TRUE(FramesUntil([&] { return !popup->IsBusy(); }));
        EXPECT_EQ(backend->StandardCalls("RedeemCoupon"), 1);
        EXPECT_EQ(backend->Calls("GetCouponItem"), c.claims) << "a refusal is final";
        // The inventory is read again after an exchange that succeeds, and none does here.
        EXPECT_EQ(backend->StandardCalls("GetInventory"), 0);
        EXPECT_EQ(Input(), "");
        EXPECT_EQ(model->Inventories.size(), 1u);
        EXPECT_EQ(model->Currency.Gold, 100);
        EXPECT_TRUE(save.PendingCouponItems.empty()) << "a refusal leaves nothing to send again";
        EXPECT_FALSE(result->IsCanvasActive());
        popup->Close();
    }
}

TEST_F(CouponPopupTest, AnExchangeThatCannotReachTheBackendIsSentAgainOnceItsPopupIsClosed) {
    // Keeps the network popup open until the test closes it, so the wait before the second attempt
    // can be observed.
    networkUi->closeAtOnce = false;
    model->Inventories = {};
    const auto package = [](const json&) {
        // Hearts and cards are left out of this reply, and the flow has to take missing fields as
        // nothing gained.
        return json{{"GetGold", 0}, {"GetPayCash", 30}, {"PayCash", 30}, {"Chests", {{"103", 1}, {"104", 1}}}};
    };
    backend->AnswerInTurn("GetCouponItem", {[](const json&) { return StoreBackend::Unreachable(); }, package});
    // The first chest cannot be opened: the second still is, and both are listed.
    backend->AnswerInTurn("OpenPackageChest", {[](const json&) { return StoreBackend::Refusal(50013); }, ChestAnswer});
    Enter("WELCOME");
    ASSERT_TRUE(FramesUntil([&] { return !networkUi->shown.empty(); }));
    // Long enough for a retry that does not wait for the popup to show itself.
    Frames(400);
    EXPECT_EQ(backend->Calls("GetCouponItem"), 1) << "not sent again while its popup is open";
    EXPECT_EQ(save.PendingCouponItems, (std::vector<std::string>{"Gift A"})) << "kept past the run until answered";
    networkUi->closeAtOnce = true;
    networkUi->CloseAll();
    // Two chests are requested but one reveal comes: 103 is refused and 104 opens.
    EXPECT_EQ(RevealAll(), 1);
    ASSERT_EQ(backend->Calls("GetCouponItem"), 2);
    // The first two bodies are both exchange attempts, because chests are requested after the
    // exchange succeeds.
    EXPECT_EQ(backend->bodies[0], backend->bodies[1]);
    const auto ids = backend->CallIds("GetCouponItem");
    EXPECT_EQ(ids[0], ids[1]) << "the same call again: a backend that exchanged it answers from its reply cache";
    EXPECT_EQ(Opened(), (std::vector<std::string>{"103", "104"}));
    EXPECT_EQ(model->Currency.PayCash, 30);
    EXPECT_TRUE(save.PendingCouponItems.empty());
    ASSERT_TRUE(result->IsCanvasActive());
    const std::vector<std::string> listed = Listed();
    // One row for the gems and one for each of the two chests; the 0 gold gets none.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "gem X 30");
}

TEST_F(CouponPopupTest, AnExchangeAnEarlierRunLeftUnansweredIsSentAgainForAnItemStillHeld) {
    // "Gone Gift" is missing from the inventory below, so it must be dropped without a call, while
    // "Gift A" is sent.
    save.PendingCouponItems = {"Gone Gift", "Gift A"};
    model->Inventories = {{"coupon.a", "inst-9", "Gift A"}};
    backend->Answer("GetCouponItem", [](const json&) { return json{{"GetGold", 10}, {"Gold", 110}}; });
    // The coroutine is kept so the test can see when it ends. The reply holds no chests, so the
    // list comes up without a reveal.
    engine::Coroutine resumed = popup->ResumePendingExchanges();
    ASSERT_TRUE(FramesUntil([&] { return result->IsCanvasActive(); }));
    ASSERT_EQ(backend->Calls("GetCouponItem"), 1) << "only the item still held";
    EXPECT_EQ(backend->bodies.front()["product_name"], "Gift A");
    EXPECT_EQ(model->Currency.Gold, 110);
    EXPECT_TRUE(save.PendingCouponItems.empty());
    Frames(5);
    EXPECT_FALSE(resumed.IsDone()) << "the lobby's entry waits for the list to close";
    result->Close();
    ASSERT_TRUE(FramesUntil([&] { return resumed.IsDone(); }));
    // With no pending names the coroutine is done on return, before a frame has passed.
    EXPECT_TRUE(popup->ResumePendingExchanges().IsDone()) << "nothing left";
}

TEST_F(CouponPopupTest, TheCouponFlowRunsOnTapsAlone) {
    backend->Answer("GetCouponItem", [](const json&) { return json{{"GetGold", 10}, {"Gold", 110}}; });
    popup->OpenPopup();
    Frames(2);
    ASSERT_TRUE(Tap("PopupCoupon/InputField_Coupon"));
    // The field has been tapped first and the result of typing is checked, whereas Enter types
    // without either step.
    ASSERT_TRUE(popup->mInputField_Coupon->Type("WELCOME"));
    ASSERT_TRUE(Tap("PopupCoupon/Button_Confirm"));
    ASSERT_TRUE(FramesUntil([&] { return result->IsCanvasActive(); }));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"gold X 10"}));
    // The list lies over the coupon popup, so it is closed before the popup beneath is tapped.
    ASSERT_TRUE(Tap("PopupCouponGetItem/Button_Confirm"));
    EXPECT_FALSE(result->IsCanvasActive());
    ASSERT_TRUE(Tap("PopupCoupon/Button_Close"));
    EXPECT_FALSE(popup->IsCanvasActive());
}
