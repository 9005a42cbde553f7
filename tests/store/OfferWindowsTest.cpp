// The refill popups, the honour-bell store and the hidden-offer popups over the sample rows
// (bell rows 1-6: gems, gold 1000, chest 104 x2 limit 3, card, beads, skin 3 limit 1; offers:
// "Beginner Package" 95, chapter packages 71-86, "Super Value Package 1".."3" 91-93, "x3 Speed
// Package" 96, fail packages 97/98, "Lobby Package" 99 ending 2030-12-31 23:59:59).
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/LobbyHooks.h"
#include "store/PopupBellStore.h"
#include "store/PopupGotcha.h"
#include "store/PopupHiddenOffers.h"
#include "store/PopupRecharge.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// An OpenChest or OpenPackageChest reply for the given chest: ten gold and no cards, enough for a
// reveal to open without changing the card collection.
nlohmann::json ChestAnswer(int chestId) {
    return {{"Chest", {{"Id", chestId}, {"GetGold", 10}, {"Gold", 10}, {"Cards", nlohmann::json::object()},
                       {"GetCards", nlohmann::json::object()}}},
            {"NewGetCardCount", 0}};
}

class OfferWindowsTest : public StoreTest {
protected:
    OfferWindowsTest() {
        model->ID = "PLAYER-1";
        reveal = registry->PopupGotcha();
        // The hook records the skin and returns a default result instead of opening a skin window,
        // so tests can check the announcement alone.
        LobbyHooks::OpenNewSkin = [this](int skinId) {
            shownSkins.push_back(skinId);
            order.push_back("skin");
            return LobbyHooks::Result();
        };
    }
    ~OfferWindowsTest() override {
        // The hook captures this fixture and the test clock is global, so both must be put back
        // before the next test, or a later call would reach a destroyed object or a frozen time.
        LobbyHooks::Reset();
        DateTime::SetNowForTests(std::nullopt);
    }
    // Closes each reveal as it opens until `done`; the reveals closed.
    template <typename Done>
    int CloseRevealsUntil(Done done, int limit = 300) {
        // The condition is asked before each frame, and a reveal is closed in the same pass in
        // which it is seen open. Reaching the limit is no failure here: the count comes back
        // either way, so callers compare it with the number they expect.
        int closed = 0;
        for (int i = 0; i < limit && !done(); ++i) {
            if (reveal->IsCanvasActive()) {
                reveal->OnClickOpenItems();
                reveal->Close();
                order.push_back("chest");
                ++closed;
            }
            Frames(1);
        }
        return closed;
    }
    // Raises the purchase event that the offer popups listen to, as if the store had just sold the
    // product. No popup is addressed directly; which one reacts is up to the popups themselves.
    std::shared_ptr<PurchaseProduct> Purchased(const std::string& product) {
        auto bought = std::make_shared<PurchaseProduct>();
        bought->definition.id = product;
        EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_HIDDEN_STORE, bought);
        return bought;
    }
    std::string Remain(HiddenOfferPopup* popup) { return popup->mText_RemainTime->text; }

    PopupGotcha* reveal = nullptr;
    std::vector<int> shownSkins;
    std::vector<std::string> order;
};

}  // namespace

// ---- refills ----

TEST_F(OfferWindowsTest, AFreeRefillIsClaimedOnceAndARefusalIsNotSentAgain) {
    // One row per course of the free refill: the answers the backend gives in turn, then how many
    // calls and network popups must result and whether the refill is granted.
    struct Case {
        const char* name;
        bool heart;
        std::vector<StoreBackend::Responder> answers;
        int calls, popups;
        bool granted;
    };
    auto heartGranted = [](const nlohmann::json&) {
        return nlohmann::json{{"Heart", 30}, {"AdsTime", {{"RechargeHeart", "2099-01-01T00:00:00.000Z"}}}};
    };
    auto ticketGranted = [](const nlohmann::json&) {
        return nlohmann::json{{"Ticket", 6}, {"AdsTime", {{"PVP", "2099-01-01T00:00:00.000Z"}}}};
    };
    auto refused = [](const nlohmann::json&) { return StoreBackend::Refusal(50013); };
    auto unreachable = [](const nlohmann::json&) { return StoreBackend::Unreachable(); };
    // In the unreachable row the first call fails and raises one popup, and the second is granted:
    // two calls, one popup, 30 hearts. A refusal also raises one popup but ends there, with a
    // single call.
    const std::vector<Case> cases = {
        {"hearts granted", true, {heartGranted}, 1, 0, true},
        {"hearts refused", true, {refused}, 1, 1, false},
        {"hearts unreachable, then granted", true, {unreachable, heartGranted}, 2, 1, true},
        {"tickets granted", false, {ticketGranted}, 1, 0, true},
        {"tickets refused", false, {refused}, 1, 1, false},
    };
    for (const Case& c : cases) {
        // The cases share one model, so the cool-down and amounts a granted case left behind are
        // cleared; otherwise the next popup would open without its free button.
        model->AdsTime.clear();
        model->Currency.Heart = 0;
        model->Currency.PVPTicket = 0;
        networkUi->shown.clear();
        RechargePopup* popup = c.heart ? static_cast<RechargePopup*>(registry->PopupHeartRecharge())
                                       : static_cast<RechargePopup*>(registry->PopupPVPTicketRecharge());
        const char* call = c.heart ? "RechargeHeartWithAds" : "GetFreePVPTicket";
        backend->AnswerInTurn(call, c.answers);
        // The backend's call count runs on across cases, so each case compares the difference.
        const int before = backend->Calls(call);
        auto result = popup->OpenPopup();
        ASSERT_TRUE(popup->FreeButtonShown()) << c.name << ": no cool-down key";
        popup->OnClickWatchAds();
        // Enough frames for a repeated call to go out and be answered, and also for a wrongly
        // repeated refusal to show up in the count.
        Frames(60);
        EXPECT_EQ(backend->Calls(call) - before, c.calls) << c.name;
        EXPECT_EQ(networkUi->shown.size(), static_cast<size_t>(c.popups)) << c.name;
        // A grant carries a cool-down end in 2099, which hides the button; after a refusal no
        // cool-down key exists and the button stays.
        EXPECT_EQ(popup->FreeButtonShown(), !c.granted) << c.name;
        if (c.granted) EXPECT_EQ(c.heart ? model->Currency.Heart : model->Currency.PVPTicket, c.heart ? 30 : 6) << c.name;
        popup->Close();
        EXPECT_TRUE(result->IsDone) << c.name;
    }
}

TEST_F(OfferWindowsTest, ARefillInCoolDownOrBoughtWithGemsFollowsItsChecks) {
    auto* hearts = registry->PopupHeartRecharge();
    // An end one hour ahead keeps the free refill in cool-down, so tapping it must give a toast
    // and send nothing.
    model->AdsTime["RechargeHeart"] = DateTime::UtcNow() + TimeSpan::FromHours(1);
    hearts->OpenPopup();
    EXPECT_FALSE(hearts->FreeButtonShown());
    hearts->OnClickWatchAds();
    Frames(10);
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_NOT_AVAILABLE_YET));
    EXPECT_EQ(backend->Calls("RechargeHeartWithAds"), 0);
    EXPECT_EQ(hearts->mText_BuyCount->text, "X " + std::to_string(DataManager::GameSettings().HeartRechargeCount));

    const int price = DataManager::GameSettings().HeartPrice;
    // One gem short of the price: the popup must offer the store rather than ask to confirm the
    // purchase.
    model->Currency.FreeCash = price - 1;
    hearts->OnClickGetWithGem();
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE));
    // Declining the way to the store leaves the refill popup open, so the same popup can be used
    // for the next attempt.
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_No"));
    Frames(2);
    model->Currency.FreeCash = price;   // exactly enough
    // The reply states the balances after the purchase, and the 40 hearts checked below are the
    // number given here.
    backend->Answer("RechargeHeart", [](const nlohmann::json&) {
        return nlohmann::json{{"PayCash", 0}, {"FreeCash", 0}, {"Heart", 40}};
    });
    hearts->OnClickGetWithGem();
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(FramesUntil([&] { return !hearts->IsCanvasActive(); }, 30));
    EXPECT_EQ(backend->Calls("RechargeHeart"), 1);
    EXPECT_EQ(model->Currency.Heart, 40);
}

// ---- honour-bell store ----

TEST_F(OfferWindowsTest, BellRowsShowTheirArtPriceLimitAndSoldOutMark) {
    model->Currency.HonorBell = 50;
    // Row and times bought: row 6 has a limit of one and is sold out, while row 3 has a limit of
    // three and two purchases left.
    model->BellItemBuyList = {{6, 1}, {3, 1}};
    auto* store = registry->PopupBellStore();
    store->OpenPopup();
    Frames(2);
    EXPECT_EQ(store->mText_BellCount->text, "50");
    // Cells are looked up by row ID, so the checks don't depend on the order in which the list
    // lays them out.
    std::map<int, BellStoreListCell*> cells;
    for (auto* cell : store->gameObject().GetComponentsInChildren<BellStoreListCell>()) cells[cell->ProtoData().ID] = cell;
    ASSERT_TRUE(cells.count(1) && cells.count(3) && cells.count(5) && cells.count(6));
    // A missing parent counts as not shown, so the helper can be given the result of Parent()
    // directly.
    auto shown = [](engine::Transform* t) { return t && t->gameObject().ActiveSelf(); };
    EXPECT_EQ(cells[5]->mImage_Icon->sprite, resources->CurrencyBead) << "beads: the bead sprite";
    EXPECT_EQ(cells[1]->mText_Price->color, engine::Color::White());
    EXPECT_NE(cells[6]->mText_Price->color, engine::Color::White()) << "300 bells of 50: red";
    EXPECT_TRUE(cells[6]->mObj_BuyFinish->ActiveSelf()) << "bought once of one";
    // The price and limit labels sit in holders that are switched off as a whole, so it is the
    // parent's state that is tested.
    EXPECT_FALSE(shown(cells[6]->mText_Price->transform().Parent()));
    EXPECT_FALSE(shown(cells[6]->mText_JustOneLimit->transform().Parent()));
    EXPECT_FALSE(cells[3]->mObj_BuyFinish->ActiveSelf()) << "bought once of three: still for sale";
    EXPECT_TRUE(shown(cells[3]->mText_Price->transform().Parent()));

    // Row 6 is both sold out and too dear. The toast about bells tells which check came first, and
    // no confirmation may open after it.
    store->OnClickBuy(cells[6]);
    Frames(2);
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_HONOR_BELL)) << "bells are tested first";
    EXPECT_FALSE(globalPopup->IsCanvasActive());
}

TEST_F(OfferWindowsTest, ABellPurchaseAnnouncesItsSkinThenOpensEachChestItBrought) {
    model->Currency.HonorBell = 1000;
    // Row 6 answers with skin 3 and no chest, any other row with two of chest 104. Both report 960
    // bells and one purchase of the requested row.
    backend->Answer("BuyBellItem", [](const nlohmann::json& body) {
        nlohmann::json reply = {{"HonorBell", 960}, {"BellItemBuyList", {{std::to_string(body["storeID"].get<int>()), 1}}}};
        if (body["storeID"] == 6) reply["SkinData"] = {{"3", {{"1", false}}}};
        else reply["GetChest"] = {{"104", 2}};
        return reply;
    });
    backend->Answer("OpenChest", [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); });
    auto* store = registry->PopupBellStore();
    store->OpenPopup();
    Frames(2);
    std::map<int, BellStoreListCell*> cells;
    for (auto* cell : store->gameObject().GetComponentsInChildren<BellStoreListCell>()) cells[cell->ProtoData().ID] = cell;

    store->OnClickBuy(cells[3]);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    // Two chests of one kind mean two OpenChest calls, each with its own reveal. The wait needs
    // the store idle as well, since the second call is sent before its reveal has been closed.
    EXPECT_EQ(CloseRevealsUntil([&] { return backend->Calls("OpenChest") == 2 && !store->IsBusy(); }), 2);
    // Two chests are opened by repeating the call, not by sending an amount: the body holds the
    // chest ID alone.
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"chestId", 104}}));
    EXPECT_EQ(store->mText_BellCount->text, "960");
    EXPECT_EQ(model->BellItemBuyList[3], 1);

    order.clear();
    store->OnClickBuy(cells[6]);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(FramesUntil([&] { return !store->IsBusy(); }, 30));
    EXPECT_EQ(shownSkins, std::vector<int>{3});
    // The count still includes the two chests of the first purchase, so an unchanged 2 means that
    // none was opened for the skin.
    EXPECT_EQ(backend->Calls("OpenChest"), 2) << "the skin brought no chest";
}

// ---- hidden offers ----

TEST_F(OfferWindowsTest, TheKeyedOfferPopupShowsEachKeysTextsAndCountdown) {
    // The clock is frozen, so 90 seconds stay exactly 90 however long the frames take.
    const DateTime now(2030, 6, 1, 12, 0, 0, DateTimeKind::Local);
    DateTime::SetNowForTests(now.ToUniversalTime());
    // The entry is stored under the key without the space, while the popup is opened by the
    // product's name with it; the popup has to map one to the other.
    model->HiddenStoreData["BeginnerPackage"] = HiddenStoreData((now + TimeSpan::FromSeconds(90)).ToUniversalTime());
    auto* popup = registry->PopupHiddenPackage();

    popup->OpenPopup("Beginner Package");
    EXPECT_EQ(popup->KeyName(), "BeginnerPackage");
    EXPECT_EQ(popup->mText_Info->text, StringTable::GetString(StringConstants::BEGINNER_PACKAGE_DESC));
    EXPECT_EQ(Remain(popup), StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME_FORMAT,
                                                             ExtensionComponents::FormatTimeSpan(90)));
    // The number inside the name fills the texts: "Reverse 4 Clear Package" belongs to row 84 and
    // puts "4" into both the title and the description.
    popup->OpenPopup("Reverse 4 Clear Package");
    EXPECT_EQ(popup->mText_Title->text, StringTable::GetStringFormatKey(DataManager::Stores().At(84).Name, "4"));
    EXPECT_EQ(popup->mText_Info->text, StringTable::GetStringFormatKey(StringConstants::REVERSE_PACKAGE_DESC, "4"));

    // This offer has no key and therefore no end time, so the countdown and the top info must go
    // away.
    popup->OpenPopup("x3 Speed Package");
    EXPECT_EQ(popup->KeyName(), "");
    EXPECT_FALSE(popup->mText_RemainTime->gameObject().ActiveSelf());
    EXPECT_FALSE(popup->mObj_TopInfo->ActiveSelf());
    EXPECT_EQ(popup->mSlot->ShownRewards(), std::vector<std::string>{"X3"});
    // The same popup object is opened again for a timed offer, which must switch back on what the
    // offer without a key had hidden.
    popup->OpenPopup("Stage 2 Clear Package");
    EXPECT_TRUE(popup->mText_RemainTime->gameObject().ActiveSelf());
    EXPECT_TRUE(popup->mObj_TopInfo->ActiveSelf());
    EXPECT_TRUE(popup->mText_Value->transform().Parent()->gameObject().ActiveSelf());

    auto missing = popup->OpenPopup("No Such Package");
    EXPECT_TRUE(missing->IsDone) << "a key without a row closes at once";
    EXPECT_FALSE(popup->IsCanvasActive());
}

TEST_F(OfferWindowsTest, TheFailAndLobbyOffersCountDownInTheirOwnForms) {
    const DateTime now(2030, 12, 30, 12, 0, 0, DateTimeKind::Local);   // 36 hours before the lobby package ends
    DateTime::SetNowForTests(now.ToUniversalTime());
    auto* fail = registry->PopupHiddenFailStore();
    fail->OpenPopup(true);
    EXPECT_EQ(Remain(fail), "00:00") << "no \"Stage\" entry";
    // The entry arrives while the popup is already open, so the countdown must be read anew each
    // frame rather than once on opening.
    model->HiddenStoreData["Stage"] = HiddenStoreData((now + TimeSpan::FromSeconds(90)).ToUniversalTime());
    Frames(1);
    EXPECT_EQ(Remain(fail), ExtensionComponents::FormatTimeSpan(90)) << "no wrapper";
    fail->Close();

    auto* lobby = registry->PopupLobbyPackage();
    lobby->OpenPopup();
    Frames(1);
    // The time left is 35:59:59, one whole day and a part, and the part counts as a day: "Day -
    // 2".
    EXPECT_EQ(Remain(lobby), StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME_FORMAT, "Day - 2"));
    // Sixteen hours on it is 04:00 on the last day. Up to 23:59:59 that leaves 19:59:59, less than
    // a day, so the clock form replaces the day form.
    DateTime::SetNowForTests((now + TimeSpan::FromHours(16)).ToUniversalTime());
    Frames(1);
    EXPECT_EQ(Remain(lobby), StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME_FORMAT,
                                                             ExtensionComponents::FormatTimeSpan(TimeSpan::FromHours(20) - TimeSpan::FromSeconds(1))));
}

// One purchase, one flow: the shown popup selling the product takes it up, marks its own entry
// and closes; the fail offer open beside it marks nothing for another product.
TEST_F(OfferWindowsTest, AHiddenOfferPurchaseRunsOnlyInThePopupThatSellsIt) {
    const DateTime end = DateTime::UtcNow() + TimeSpan::FromHours(5);
    model->HiddenStoreData = {{"Stage", HiddenStoreData(end)}, {"Super Value Package 1", HiddenStoreData(end)}};
    backend->standard["GetInventory"] = {{"Inventory", nlohmann::json::array()}};
    backend->Answer("OpenPackageChest", [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); });
    // The first call gets no answer and the second succeeds, so the flow has to live through one
    // repeat before it may finish.
    backend->AnswerInTurn("UpdateSuperValuePackage",
                          {[](const nlohmann::json&) { return StoreBackend::Unreachable(); },
                           [](const nlohmann::json& body) {
                               // The reply still says that Super Value Package 1 is not bought.
                               // The mark checked at the end must therefore outlast this data,
                               // while the package of the requested number is added from it.
                               return nlohmann::json{{"HiddenStore",
                                                      {{"Stage", {{"Time", "2099-01-01T00:00:00.000Z"}, {"IsBuy", false}}},
                                                       {"Super Value Package 1", {{"Time", "2099-01-01T00:00:00.000Z"}, {"IsBuy", false}}},
                                                       {"Super Value Package " + std::to_string(body["value"].get<int>()),
                                                        {{"Time", "2099-01-01T00:00:00.000Z"}, {"IsBuy", false}}}}}};
                           }});
    auto* fail = registry->PopupHiddenFailStore();
    auto failShown = fail->OpenPopup(true);
    auto* offer = registry->PopupHiddenPackage();
    auto offerShown = offer->OpenPopup("Super Value Package 1");
    // One chest is waiting to be opened, which is why exactly one reveal is expected below.
    model->RemainChests = {{106, 1}};
    Purchased("Super Value Package 1");
    EXPECT_FALSE(offer->mSlot->mPurchaseButton->mButton->interactable) << "locked while the flow runs";
    EXPECT_EQ(CloseRevealsUntil([&] { return offerShown->IsDone; }), 1);
    EXPECT_EQ(backend->Calls("UpdateSuperValuePackage"), 2) << "sent again after the unreached one";
    const auto ids = backend->CallIds("UpdateSuperValuePackage");
    EXPECT_EQ(ids[0], ids[1]) << "under its own call id";
    // Buying package 1 asks for number 2, the next in the series. As the last body sent, it also
    // shows that the update follows the opening of the chest.
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"value", 2}}));
    EXPECT_TRUE(model->HiddenStoreData.at("Super Value Package 1").IsBuy);
    EXPECT_TRUE(model->HiddenStoreData.contains("Super Value Package 2"));
    EXPECT_FALSE(model->HiddenStoreData.at("Stage").IsBuy) << "the fail offer sells another product";
    EXPECT_FALSE(failShown->IsDone);
    EXPECT_EQ(backend->Calls("PurchasePackages"), 0);
    EXPECT_FALSE(network->IsBlocking());

    // Now the fail offer's own product is sold. It must still be listening after letting the other
    // purchase pass, and this time it marks "Stage" and closes.
    Purchased("Stage Fail Package");
    ASSERT_TRUE(FramesUntil([&] { return failShown->IsDone; }, 30));
    EXPECT_TRUE(model->HiddenStoreData.at("Stage").IsBuy);
}
