// The store page over the sample store rows: its tabs, the gem packs (31-36, gem_pack_01 and _02
// doubled once), gold (41-43: 50, 250, 500 gems), the daily summon, the free chest (102), the
// charge chests (21-24) and pots (11-13), free gems, and the spending-reward tab (tiers 1-5 at
// 5, 20, 50, 100 and 300).
#include <fstream>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/Log.h"
#include "framework/GameEvent.h"
#include "backend/AppsFlyerManager.h"
#include "backend/AttributionService.h"
#include "backend/IAPManager.h"
#include "store/AdsChestSlot.h"
#include "store/MainStoreDialog.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/PopupStore.h"
#include "store/StoreAccrueDialog.h"
#include "store/StoreChestSlots.h"
#include "store/StoreGeneralDialog.h"

namespace {

// Exercises the store page through taps, events and direct calls, then checks widgets, player
// model and recorded backend calls. The fixture opens the page with a prepared daily summon and
// waits until the general tab is built; the spending tab is opened by the tests that need it. A
// purchase typically runs from a tap through a local check and a confirmation or video to one
// cloud call, whose reply updates the model and then the slots. Refusals made on the client end in
// a toast with no call. The three ids are cards of rising grade, which the summon's sorting
// depends on.
constexpr int kNormal = 1000001, kRare = 1000003, kLegend = 1000005;

// The gold gained and the new total are the same number, so the model's gold ends at exactly this
// value instead of adding up over several chests.
nlohmann::json ChestAnswer(int chestId, int gold) {
    return {{"Id", chestId}, {"GetGold", gold}, {"GetFreeCash", 0}, {"Gold", gold},
            {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()}, {"NewGetCardCount", 0}};
}

// Counts the store-badge checks the lobby would run.
class BadgeCounter : public engine::Component {
public:
    // Registration happens in Awake, so checks are heard as soon as the component exists.
    void Awake() override { EventManager::Register<&BadgeCounter::OnCheck>(this, GAME_EVENT::MAIN_STORE_EXCLAMATION_CHECK); }
    void OnCheck(std::shared_ptr<Event_CommonEventArg>) {
        // The target is assigned only after the component has been added, so an event before that
        // is ignored.
        if (count) ++*count;
    }
    int* count = nullptr;
};

class StorePageTest : public StoreTest {
protected:
    // The summon has to be in the model before the page opens, since the slots are filled from it.
    // Its cards are given out of grade order on purpose for the sorting test.
    StorePageTest() {
        model->ID = "PLAYER-1";
        SetSummon({{kLegend, 1, false}, {kNormal, 10, false}, {kRare, 10, false}}, true);
        // The page on a strip, as the lobby holds it, moved to show the page as the lobby's swipe does.
        auto canvas = engine::GameObject::Find("MainCanvas");
        auto strip = engine::GameObject::Create("MainSwiper", canvas);
        auto* stripRect = strip->AddComponent<engine::RectTransform>();
        stripRect->sizeDelta = {720, 1280};
        page = engine::Instantiate(engine::Resources::Load(StoreTemplates::MAIN_STORE_DIALOG), strip.get())
                   ->GetComponent<MainStoreDialog>();
        // The dialog list follows the tab order: index 0 is the general tab, index 1 the spending
        // tab.
        general = dynamic_cast<StoreGeneralDialog*>(page->mDialogs.at(0).Get());
        accrue = dynamic_cast<StoreAccrueDialog*>(page->mDialogs.at(1).Get());
        page->Open();
        // The general tab is not complete right after Open; its slots must not be touched before
        // IsBuilt holds.
        EXPECT_TRUE(FramesUntil([&] { return general->IsBuilt(); }, 10));
        // The strip is shifted by the page's own offset, which brings the page into view so that
        // simulated taps can reach it.
        stripRect->SetAnchoredPosition({-page->Rect()->AnchoredPosition().x, 0});
    }

    struct Offer {
        int id, count;
        bool bought;
    };
    // Without a free chest no entry is made at all, which differs from an entry marked as taken:
    // the first hides the slot, the second shows it as used.
    void SetSummon(std::vector<Offer> offers, bool freeChest, bool taken = false) {
        DailySummonData summon;
        int slot = 1;
        // Slots are numbered from 1, and the stored card takes the bought flag before the count,
        // the reverse of Offer.
        for (const Offer& offer : offers) summon.Cards[slot++] = {offer.id, offer.bought, offer.count};
        if (freeChest) summon.FreeChest[102] = taken;
        model->DailySummon = summon;
    }
    // Reports what the widget at that position shows, which follows the grade order and not the
    // slot numbers of the model.
    std::string SummonCard(int i) {
        const auto& card = general->mDailySummonCard[i]->Data();
        return card ? std::to_string(card->ID) + (card->IsBuy ? " bought" : "") : "<none>";
    }
    GemSlot& Gem(int i) { return *general->mGemSlots[i]; }

    MainStoreDialog* page = nullptr;
    StoreGeneralDialog* general = nullptr;
    StoreAccrueDialog* accrue = nullptr;
};

}  // namespace

TEST_F(StorePageTest, ThePageOpensOnTheGeneralTabAndTheBottomButtonCyclesTheTabs) {
    EXPECT_EQ(page->CurrentIndex(), 0);
    EXPECT_TRUE(general->IsCanvasActive());
    EXPECT_FALSE(accrue->IsCanvasActive());
    std::vector<int> shown;
    // With two tabs, three presses starting from 0 give 1, 0, 1.
    for (int i = 0; i < 3; ++i) {
        page->OnChangeTab();
        shown.push_back(page->CurrentIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(accrue->IsCanvasActive());
    EXPECT_FALSE(general->IsCanvasActive());

    // The spending tab is showing at this point, so the call has to switch back to the general tab
    // as well as scroll it.
    page->OpenWithNormalized(0.25f);
    EXPECT_EQ(page->CurrentIndex(), 0);
    EXPECT_NEAR(general->mScrollView->VerticalNormalizedPosition(), 0.25f, 1e-4);
    page->SetupNormalized(0.6f);
    EXPECT_NEAR(general->mScrollView->VerticalNormalizedPosition(), 0.6f, 1e-4);
    EXPECT_TRUE(general->IsCanvasActive());
}

TEST_F(StorePageTest, GemPacksShowTheirDoubleBadgeWhileFewerItemsAreHeldThanTheirCount) {
    ASSERT_GE(general->mGemSlots.size(), 3u);
    EXPECT_EQ(Gem(0).ProtoData()->ProductName, "gem_pack_01");
    EXPECT_EQ(TextOf(&Gem(0), "Text_BonusCount"), "+ 80");
    EXPECT_TRUE(Gem(0).DoubleEventShown());
    EXPECT_TRUE(Gem(1).DoubleEventShown());
    EXPECT_FALSE(Gem(2).DoubleEventShown()) << "a double count of 0 never shows the badge";
    // One held item equals the pack's double count of 1, and 1 < 1 fails, so the badge goes. The
    // second pack has no item and keeps its badge, as 0 < 1 holds.
    model->Inventories.push_back({"gem_pack_01", "I-1", "gem_pack_01"});
    // Changing the model alone does not redraw the slots; they are set up again to read the
    // inventory.
    general->SetupGems();
    EXPECT_FALSE(Gem(0).DoubleEventShown());
    EXPECT_TRUE(Gem(1).DoubleEventShown());
}

// The gem packs' buy buttons are purchase buttons: the service's price once it is ready (never the
// table's), the pack bought as gems, and the attribution click event.
TEST_F(StorePageTest, AGemPackShowsTheServicesPriceOnceReadyAndSendsItsClickEvent) {
    engine::GameObject& managers = manager->gameObject();
    auto* attribution = engine::GameObject::Create("AppsFlyerManager", &managers)->AddComponent<AppsFlyerManager>();
    auto* iap = engine::GameObject::Create("IAPManager", &managers)->AddComponent<IAPManager>();
    ASSERT_TRUE(attribution && iap);
    // The slots were first set up before the purchase and attribution managers existed, so they
    // are set up again with both present.
    general->SetupGems();
    PurchaseButton* buy = Gem(0).mPurchaseButton.Get();
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->mType, PurchaseType::Gem);
    EXPECT_EQ(buy->ProductID(), "gem_pack_01");
    EXPECT_EQ(buy->mText_Price->text, "0") << "no price before the purchase service knows the product";

    iap->InitializePurchasing();
    // The price can be compared only once initialization has finished, and the frames after it let
    // the button pick up the service's answer.
    ASSERT_TRUE(FramesUntil([&] { return iap->IsInit(); }, 10));
    Frames(2);
    const PurchaseProduct* product = iap->GetProduct("gem_pack_01");
    ASSERT_TRUE(product);
    EXPECT_EQ(buy->mText_Price->text, product->localizedPrice) << "refreshed once the service is ready";

    ASSERT_TRUE(ScrollTo("GemSlots_0/Button_Buy"));
    ASSERT_TRUE(Tap("GemSlots_0/Button_Buy"));
    // The attribution service writes its events to a file in the test's own data folder, so a
    // match can only come from this test.
    std::ifstream log(mDataFolder / AttributionService::kLogFile);
    bool clicked = false;
    for (std::string line; std::getline(log, line);) clicked = clicked || line.find("click_item_gem_pack_01") != std::string::npos;
    EXPECT_TRUE(clicked) << "the attribution click event";
}

TEST_F(StorePageTest, AFinishedGemPurchaseSendsNoSecondCreditAndReReadsTheInventory) {
    // This pack is the one item the player holds after the re-read, which removes the badge of the
    // second slot only.
    backend->standard["GetInventory"] = {{"Inventory", {{{"ItemId", "gem_pack_02"}, {"ItemInstanceId", "I-9"},
                                                         {"DisplayName", "gem_pack_02"}}}}};
    EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_GEM, nullptr);   // no product: ignored
    Frames(3);
    EXPECT_EQ(backend->StandardCalls("GetInventory"), 0);
    auto product = std::make_shared<PurchaseProduct>();
    product->definition.id = "gem_pack_02";
    EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_GEM, product);
    // The badge disappears only after the inventory reply has reached the model and the slots were
    // drawn again, so this waits for the whole chain.
    ASSERT_TRUE(FramesUntil([&] { return !Gem(1).DoubleEventShown(); }, 30));
    EXPECT_EQ(backend->StandardCalls("GetInventory"), 1);
    EXPECT_EQ(backend->Calls("PurchasePayCash"), 0) << "the purchase service credited it already";
    // The inventory comes from the reply alone; the finished purchase adds no entry of its own
    // beside it.
    ASSERT_EQ(model->Inventories.size(), 1u);
    EXPECT_TRUE(Gem(0).DoubleEventShown());
}

TEST_F(StorePageTest, GoldIsBoughtAfterItsPriceIsConfirmed) {
    // 60 gems cover the first offer at 50 and leave the 10 that the reply reports, which is then
    // too little for the second offer at 250.
    model->Currency.FreeCash = 60;
    backend->Answer("BuyGold", [](const nlohmann::json&) {
        return nlohmann::json{{"FreeCash", 10}, {"PayCash", 0}, {"GetGold", 1000}, {"Gold", 1000},
                              {"Achievement", nlohmann::json::object()}};
    });
    ASSERT_TRUE(ScrollTo("GoldSlots_0"));
    ASSERT_TRUE(Tap("GoldSlots_0"));
    ASSERT_TRUE(globalPopup->IsCanvasActive());
    // Declining must leave the offer usable, which the second attempt below shows.
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_No"));
    Frames(3);
    EXPECT_EQ(backend->Calls("BuyGold"), 0);

    ASSERT_TRUE(ScrollTo("GoldSlots_0"));
    ASSERT_TRUE(Tap("GoldSlots_0"));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(FramesUntil([&] { return model->Currency.Gold == 1000; }, 30));
    // Only the store row's id is sent; the price is not part of the request.
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"storeId", 41}}));
    EXPECT_EQ(model->Currency.FreeCash, 10);

    ASSERT_TRUE(ScrollTo("GoldSlots_1"));
    ASSERT_TRUE(Tap("GoldSlots_1"));   // 250 gems of 10
    // The shortage is found before the confirmation, so a toast appears and the popup stays
    // closed.
    EXPECT_EQ(ToastText(), StringTable::GetString(50004));
    EXPECT_FALSE(globalPopup->IsCanvasActive());
}

TEST_F(StorePageTest, TheDailySummonIsShownByGradeAndOnlyTheBoughtCardIsDrawnAgain) {
    // The model holds legend, normal, rare in slots 1 to 3; on screen they stand as normal, rare,
    // legend.
    EXPECT_EQ(SummonCard(0), std::to_string(kNormal));
    EXPECT_EQ(SummonCard(1), std::to_string(kRare));
    EXPECT_EQ(SummonCard(2), std::to_string(kLegend));
    EXPECT_FALSE(general->mDailySummonCard[3]->gameObject().ActiveSelf()) << "three cards, six slots";

    // A card costs its count times the price for its grade, here ten rare pieces.
    const int price = 10 * DataManager::GameSettings().RareCardPrice;
    model->Currency.Gold = price - 1;
    ASSERT_TRUE(ScrollTo("DailySummonCard_1"));
    ASSERT_TRUE(Tap("DailySummonCard_1"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50003));
    // Together with the refusal one coin below, this pins the comparison: gold equal to the price
    // is enough.
    model->Currency.Gold = price;   // exactly enough
    backend->Answer("BuyDailySummon", [&](const nlohmann::json&) {
        // The reply carries the whole summon, with the cards still under their original slots. The
        // rare card is slot 3 there but position 1 on screen, so the bought mark must follow the
        // card through the sorting.
        return nlohmann::json{{"Card", {{std::to_string(kRare), {{"Id", kRare}, {"Level", 3}, {"CardPiece", 10}}}}},
                              {"Gold", 0},
                              {"DailySummon", {{"freeChest", {{"102", false}}},
                                               {"cards", {{"1", {{"id", kLegend}, {"isBuy", false}, {"count", 1}}},
                                                          {"2", {{"id", kNormal}, {"isBuy", false}, {"count", 10}}},
                                                          {"3", {{"id", kRare}, {"isBuy", true}, {"count", 10}}}}}}},
                              {"DailyQuest", nlohmann::json::object()},
                              {"NewGetCardCount", 0}};
    });
    ASSERT_TRUE(ScrollTo("DailySummonCard_1"));
    ASSERT_TRUE(Tap("DailySummonCard_1"));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(FramesUntil([&] { return SummonCard(1) == std::to_string(kRare) + " bought"; }, 30));
    // The card is named by its id, not by its slot or its position on screen.
    EXPECT_EQ(backend->bodies.back(), (nlohmann::json{{"cardId", kRare}}));
    EXPECT_EQ(model->Currency.Gold, 0);
    EXPECT_EQ(SummonCard(0), std::to_string(kNormal));
    ASSERT_TRUE(ScrollTo("DailySummonCard_1"));
    ASSERT_TRUE(Tap("DailySummonCard_1"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50012));
}

TEST_F(StorePageTest, TheSummonRefreshIsClaimedAfterItsOwnVideoAndCountsDown) {
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
    // The stored time is when the next refresh is allowed. Five minutes ahead of the fixed clock,
    // the tap is refused with a toast.
    model->AdsTime["DailySummonInit"] = engine::DateTime(2026, 3, 10, 12, 5, 0, engine::DateTimeKind::Utc);
    ASSERT_TRUE(ScrollTo("Button_InitSummon"));
    ASSERT_TRUE(Tap("Button_InitSummon"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50013));

    // With no stored time the refresh is ready at once.
    model->AdsTime.clear();
    backend->Answer("UpdateDailySummonForAds", [](const nlohmann::json&) {
        return nlohmann::json{{"AdsTime", {{"DailySummonInit", "2026-03-10T12:00:02.000Z"}}},
                              {"DailySummon", {{"freeChest", {{"102", true}}},
                                               {"cards", {{"1", {{"id", kRare}, {"isBuy", false}, {"count", 5}}}}}}}};
    });
    // The finish event goes to every listener, so the tab may claim only after its own button
    // started the video.
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_UPDATE_DAILY_SUMMON);   // not asked for
    Frames(3);
    EXPECT_EQ(backend->Calls("UpdateDailySummonForAds"), 0);
    ASSERT_TRUE(ScrollTo("Button_InitSummon"));
    ASSERT_TRUE(Tap("Button_InitSummon"));
    // The tap starts the video, its reward raises the finish event, and only then is the claim
    // sent; the frames cover this chain.
    ASSERT_TRUE(FramesUntil([&] { return backend->Calls("UpdateDailySummonForAds") == 1; }, 20));
    ASSERT_TRUE(FramesUntil([&] { return SummonCard(0) == std::to_string(kRare); }, 10));
    // The new summon has one card, so the positions after the first are hidden instead of keeping
    // their old cards.
    EXPECT_FALSE(general->mDailySummonCard[1]->gameObject().ActiveSelf());
    EXPECT_TRUE(general->mFreeChestSlot->IsBuy());
    Frames(1);
    // The reply allows the next refresh at 12:00:02 while the clock stands at 12:00:00, so two
    // seconds are left.
    EXPECT_EQ(TextOf(general, "Text_DailySummonInitTime"), "00:02");
    // One second past the allowed time the text stays at zero, and RemainTime reports that nothing
    // is left to wait for.
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 10, 12, 0, 3, engine::DateTimeKind::Utc));
    Frames(1);
    EXPECT_EQ(TextOf(general, "Text_DailySummonInitTime"), "00:00");
    EXPECT_FALSE(general->RemainTime());
    // The clock is shared by the whole process and StoreTest does not restore it, so the test does
    // so itself.
    engine::DateTime::SetNowForTests(std::nullopt);
}

TEST_F(StorePageTest, TheFreeChestOpensOnceAndADayWithoutOneShowsNoSlot) {
    int badgeChecks = 0;
    auto* counter = engine::GameObject::Create("BadgeCounter", &manager->gameObject())->AddComponent<BadgeCounter>();
    // The counter points at a local variable, which is safe to use only while this test runs.
    counter->count = &badgeChecks;
    backend->Answer("OpenFreeChest", [](const nlohmann::json&) {
        return nlohmann::json{{"Chest", ChestAnswer(102, 80)},
                              {"DailySummon", {{"freeChest", {{"102", true}}}, {"cards", nlohmann::json::object()}}},
                              {"DailyQuest", nlohmann::json::object()}};
    });
    ASSERT_TRUE(ScrollTo("FreeChestSlot"));
    ASSERT_TRUE(Tap("FreeChestSlot"));
    auto* reveal = registry->PopupGotcha();
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }, 20));
    // The claim waits for the reveal, so the slot turns to its used state only after the items are
    // opened and the window is closed.
    reveal->OnClickOpenItems();
    reveal->Close();
    ASSERT_TRUE(FramesUntil([&] { return general->mFreeChestSlot->IsBuy(); }, 20));
    EXPECT_EQ(model->Currency.Gold, 80);
    // One opened chest asks for exactly one badge check.
    EXPECT_EQ(badgeChecks, 1);
    ASSERT_TRUE(ScrollTo("FreeChestSlot"));
    ASSERT_TRUE(Tap("FreeChestSlot"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50012));
    Frames(3);
    EXPECT_EQ(backend->Calls("OpenFreeChest"), 1);

    // With the entry gone there is no chest that day, so the slot is hidden instead of shown as
    // used.
    model->DailySummon->FreeChest.clear();
    general->SetupDailySummon();
    EXPECT_FALSE(general->mFreeChestSlot->gameObject().ActiveSelf());
}

TEST_F(StorePageTest, ChestsAndPotsOfTheTabOpenThePreviewOfTheirRow) {
    auto* preview = registry->PopupPotInfo();
    ASSERT_EQ(general->mChargeChestSlots.size(), 5u);
    // The charge chest rows start at 21 and fill the slots in order, so index 3 holds row 24 and
    // the fifth slot has no row left.
    EXPECT_EQ(general->mChargeChestSlots[3]->ProtoData()->ID, 24);
    EXPECT_FALSE(general->mChargeChestSlots[4]->gameObject().ActiveSelf()) << "four rows, five slots";
    ASSERT_TRUE(ScrollTo("ChargeChestSlots_3"));
    ASSERT_TRUE(Tap("ChargeChestSlots_3"));
    EXPECT_TRUE(preview->IsCanvasActive());
    EXPECT_EQ(preview->StoreProtoData()->ID, 24);
    preview->Close();

    // The tab's pots have the pot rows, and each waits for its own chest's cool-down.
    EXPECT_EQ(general->mAdsChestSlots[2]->ProtoData()->ID, 13);
    // Cool-downs are stored by pot, so blocking this one refuses the third pot while the first
    // still opens its preview.
    model->AdsTime["GoldPot"] = engine::DateTime::UtcNow().AddHours(1);
    ASSERT_TRUE(ScrollTo("AdsChestSlots_2"));
    ASSERT_TRUE(Tap("AdsChestSlots_2"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50013));
    EXPECT_FALSE(preview->IsCanvasActive());
    ASSERT_TRUE(ScrollTo("AdsChestSlots_0"));
    ASSERT_TRUE(Tap("AdsChestSlots_0"));
    EXPECT_EQ(preview->StoreProtoData()->ID, 11);
}

TEST_F(StorePageTest, APotClaimedThroughItsPreviewShowsItsCoolDownInTheTab) {
    backend->Answer("OpenAdsChest", [](const nlohmann::json&) {
        return nlohmann::json{{"Chest", {{"Id", 103}, {"GetGold", 150}, {"GetFreeCash", 0}, {"Gold", 1150},
                                         {"Cards", nlohmann::json::object()}, {"GetCards", nlohmann::json::object()}}},
                              {"AdsTime", {{"BronzePot", "2099-01-01T00:00:00.000Z"}}},
                              {"DailyQuest", nlohmann::json::object()}};
    });
    AdsChestSlot& bronze = *general->mAdsChestSlots[0];
    ASSERT_TRUE(bronze.mObj_CanGet->ActiveSelf());
    auto* preview = registry->PopupPotInfo();
    auto* reveal = registry->PopupGotcha();
    ASSERT_TRUE(ScrollTo("AdsChestSlots_0"));
    ASSERT_TRUE(Tap("AdsChestSlots_0"));
    ASSERT_TRUE(preview->IsCanvasActive());
    ASSERT_TRUE(Tap("PopupPotInfo/Obj_AdsButton"));
    // The default limit is used here because the video and the claim both have to finish before
    // the reveal opens.
    ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }));
    ASSERT_TRUE(Tap("PopupGotcha/Window"));
    ASSERT_TRUE(Tap("PopupGotcha/Obj_Close"));
    // The preview stays open beneath the reveal and closes once the claim is over, so the tab can
    // be tapped again only after this.
    ASSERT_TRUE(FramesUntil([&] { return !preview->IsCanvasActive(); }));
    Frames(2);
    EXPECT_EQ(backend->Calls("OpenAdsChest"), 1);
    EXPECT_FALSE(bronze.mObj_CanGet->ActiveSelf()) << "no longer ready";
    EXPECT_TRUE(bronze.mText_Time->gameObject().ActiveSelf()) << "its cool-down runs";
    // The slot now refuses by itself: a second tap gives the cool-down toast and does not bring
    // the preview back.
    ASSERT_TRUE(ScrollTo("AdsChestSlots_0"));
    ASSERT_TRUE(Tap("AdsChestSlots_0"));
    EXPECT_EQ(ToastText(), StringTable::GetString(50013));
}

// Rows the tables get wrong are not offered: the slot is hidden, the fault logged, nothing sent.
TEST_F(StorePageTest, RowsThatCannotBeSoldAreHiddenLoggedAndSendNothing) {
    engine::LogCapture log;
    // The rows are copied before they are spoiled, since the loaded tables are shared with the
    // other tests.
    StoreProto unpriced = *DataManager::Stores().Find(22);
    unpriced.Price = "600.5";
    StoreProto chestless = *DataManager::Stores().Find(21);
    chestless.ChestID = 999;
    struct Case {
        const char* what;
        // A reference is enough because both rows outlive the loop over the cases.
        const StoreProto& row;
        const char* logged;
    };
    ChargeChestSlot& slot = *general->mChargeChestSlots[0];
    for (const Case& c : {Case{"a price not whole", unpriced, "'600.5'"}, Case{"no chest row", chestless, "999"}}) {
        SCOPED_TRACE(c.what);
        slot.Setup(c.row);
        // The slot was showing a valid row before, so Setup has to hide it actively and not merely
        // skip the new row.
        EXPECT_FALSE(slot.gameObject().ActiveSelf());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
    // A valid row brings the slot back, so a bad row does not disable it for good.
    slot.Setup(*DataManager::Stores().Find(21));
    EXPECT_TRUE(slot.gameObject().ActiveSelf());

    auto* preview = registry->PopupPotInfo();
    preview->OpenPopup(unpriced);
    EXPECT_FALSE(Shown(preview, "Obj_GemButton"));
    // The handler is called directly because the button is hidden; it must refuse the row by
    // itself, without relying on the button's state.
    preview->OnClickBuy();
    Frames(3);
    EXPECT_EQ(backend->Calls("OpenChargeChest"), 0);
    preview->Close();

    // The id comes from the player's data and not from a store row here, and a chest missing from
    // the tables is handled the same way: hidden and logged.
    model->DailySummon->FreeChest = {{9999, false}};
    general->SetupDailySummon();
    EXPECT_FALSE(general->mFreeChestSlot->gameObject().ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "9999"));
}

TEST_F(StorePageTest, FreeGemsAreClaimedOnlyForTheTabsOwnVideo) {
    backend->Answer("GetFreeGemWithAds", [](const nlohmann::json&) {
        // The reply moves the cool-down to a later time and credits 20 gems; the first hides the
        // button and the second is named in the popup.
        return nlohmann::json{{"AdsTime", {{"FreeGem", "2030-01-01T00:00:00.000Z"}}}, {"GetFreeCash", 20}, {"FreeCash", 20}};
    });
    ASSERT_TRUE(Shown(general, "Obj_FreeGem"));
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_FREE_GEM);   // another screen's video
    Frames(5);
    EXPECT_EQ(backend->Calls("GetFreeGemWithAds"), 0);
    ASSERT_TRUE(ScrollTo("Obj_FreeGem"));
    ASSERT_TRUE(Tap("Obj_FreeGem"));
    // The popup comes last, after the video and the claim, so the model and the button can be
    // checked as soon as it shows.
    ASSERT_TRUE(FramesUntil([&] { return globalPopup->IsCanvasActive(); }, 20));
    EXPECT_EQ(backend->Calls("GetFreeGemWithAds"), 1);
    EXPECT_EQ(model->Currency.FreeCash, 20);
    EXPECT_FALSE(Shown(general, "Obj_FreeGem"));
    EXPECT_NE(GlobalPopupText().find("20"), std::string::npos) << GlobalPopupText();
    // Reopening sets the tab up again, and the button has to stay hidden because of the stored
    // time, not just because it was hidden before.
    page->Close();
    page->Open();
    EXPECT_FALSE(Shown(general, "Obj_FreeGem")) << "the cool-down keeps it hidden";
}

namespace {
// The total is stored as text in the user data, which is why a value that is not a number has to
// be handled at all.
nlohmann::json Spent(const std::string& value) {
    return {{"InfoResultPayload", {{"UserData", {{"AccruePay", {{"Value", value}}}}}}}};
}
}  // namespace

TEST_F(StorePageTest, TheSpendingTabReadsTheTotalAndShowsEachTiersState) {
    struct Case {
        const char* stored;
        float paid;
    };
    // The second total cannot be parsed: it counts as 0 and logs an error instead of keeping the
    // 20 from the first round.
    for (Case c : {Case{"20", 20}, Case{"lots", 0}}) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        backend->standard["Combine"] = Spent(c.stored);
        // Tier 1 is marked claimed, so it cannot be taken again even when the total is above its
        // condition of 5.
        model->AccrueDatas = {{1, true}};
        page->OnValueChangedTab(1);
        ASSERT_TRUE(FramesUntil([&] { return accrue->mScrollView->gameObject().ActiveSelf(); }, 10));
        EXPECT_FLOAT_EQ(model->AccruePay, c.paid);
        Frames(2);
        std::vector<AccrueListCell*> cells;
        for (auto* cell : accrue->gameObject().GetComponentsInChildren<AccrueListCell>(false))
            if (cell->gameObject().ActiveInHierarchy()) cells.push_back(cell);
        ASSERT_GE(cells.size(), 3u);
        EXPECT_FALSE(cells[0]->IsCanGet()) << "claimed";
        EXPECT_FALSE(Shown(cells[0], "ProgressArea"));
        // Tier 2 needs 20, and 20 spent is enough; with a total of 0 it stays closed. Tier 3 needs
        // 50 and is closed in both rounds.
        EXPECT_EQ(cells[1]->IsCanGet(), c.paid >= 20) << "exactly at its condition";
        EXPECT_FALSE(cells[2]->IsCanGet());
        EXPECT_EQ(TextOf(cells[1], "Text_Progress"), std::string("$") + (c.paid >= 20 ? "20" : "0") + " / $20");
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "\"lots\" is not a number"), c.paid == 0);

        // A tier with no threshold is reached at once.
        AccrueProto noThreshold = cells[2]->ProtoData();
        // The row is copied before its condition is changed. A condition of 0 would make the
        // progress a division by zero, so the bar is expected full and the tier open even when
        // nothing was spent.
        noThreshold.Condition = 0;
        cells[2]->UpdateContent(noThreshold);
        EXPECT_FLOAT_EQ(cells[2]->mProgress->mFillImage->FillAmount(), 1.0f);
        EXPECT_TRUE(cells[2]->IsCanGet());
    }
}

TEST_F(StorePageTest, ClaimingATierOpensEachOfItsChestsAndSkipsOneThatFails) {
    // A total of 300 is above the 100 that tier 4 needs.
    backend->standard["Combine"] = Spent("300");
    model->AccrueDatas.clear();
    backend->Answer("GetAccruePayItem", [](const nlohmann::json&) {
        // The reply grants three chests with one id, and each is opened by a call of its own.
        return nlohmann::json{{"GetFreeCash", 3000}, {"FreeCash", 3000}, {"Chests", {{"112", 3}}},
                              {"AccrueGetData", {{"4", true}}}, {"Achievement", nlohmann::json::object()},
                              {"NewGetCardCount", 0}};
    });
    backend->AnswerInTurn("OpenPackageChest",
                          {[](const nlohmann::json&) { return nlohmann::json{{"Chest", ChestAnswer(112, 100)}}; },
                           [](const nlohmann::json&) { return StoreBackend::Refusal(50019); },
                           [](const nlohmann::json&) { return nlohmann::json{{"Chest", ChestAnswer(112, 300)}}; }});
    page->OnValueChangedTab(1);
    ASSERT_TRUE(FramesUntil([&] { return accrue->mScrollView->gameObject().ActiveSelf(); }, 10));
    Frames(2);
    AccrueListCell* top = nullptr;
    // The cell is looked up by tier id, since its position in the list depends on which cells
    // exist.
    for (auto* cell : accrue->gameObject().GetComponentsInChildren<AccrueListCell>(false))
        if (cell->ProtoData().ID == 4) top = cell;
    ASSERT_TRUE(top);
    ASSERT_TRUE(top->IsCanGet());
    top->OnClickGetItem();
    auto* reveal = registry->PopupGotcha();
    // Three calls give only two reveals: the refused one shows none. The gold moves from 100
    // straight to 300, each being the total in its reply.
    for (int gold : {100, 300}) {
        ASSERT_TRUE(FramesUntil([&] { return reveal->IsCanvasActive(); }, 30)) << gold;
        reveal->OnClickOpenItems();
        reveal->Close();
        ASSERT_TRUE(FramesUntil([&] { return model->Currency.Gold == gold; }, 10));
    }
    // The claim is finished only when the tab is no longer busy; counting the calls earlier could
    // miss some.
    ASSERT_TRUE(FramesUntil([&] { return !accrue->IsBusy(); }, 10));
    EXPECT_EQ(backend->Calls("OpenPackageChest"), 3);
    EXPECT_EQ(model->Currency.FreeCash, 3000);
    EXPECT_TRUE(model->AccrueDatas[4]);
    // The tier is now recorded as claimed, so another click ends in the already-taken toast.
    top->OnClickGetItem();
    EXPECT_EQ(ToastText(), StringTable::GetString(50012));
}

// Nothing opens the plain store popup yet; opened, it holds the gem packs and gold offers in
// table order, and a list cell buys its own row's product.
TEST_F(StorePageTest, ThePlainStorePopupHoldsTheOffersInTableOrder) {
    auto* popup = registry->PopupStore();
    ASSERT_TRUE(popup);
    // The result stays pending while the popup is open and is finished when Back closes it.
    auto result = popup->OpenPopup();
    std::vector<int> gems, golds;
    for (auto& slot : popup->mGemSlots)
        if (slot->gameObject().ActiveSelf()) gems.push_back(slot->ProtoData()->ID);
    for (auto& slot : popup->mGoldSlots)
        if (slot->gameObject().ActiveSelf()) golds.push_back(slot->ProtoData()->ID);
    EXPECT_EQ(gems, (std::vector<int>{31, 32, 33, 34, 35, 36}));
    EXPECT_EQ(golds, (std::vector<int>{41, 42, 43}));
    Back();
    EXPECT_TRUE(result->IsDone);

    // The cell is built alone, without a list, because UpdateContent is all it needs to take on a
    // row.
    auto* cell = engine::GameObject::Create("StoreListCell", &manager->gameObject())->AddComponent<StoreListCell>();
    cell->UpdateContent(*DataManager::Stores().Find(32));
    EXPECT_EQ(cell->ProductID(), DataManager::Stores().Find(32)->InAppID);
    engine::LogCapture log;
    // With no purchase manager created in this test, the click has nowhere to go; the logged
    // product id shows that the cell asked for its own row.
    cell->OnClickBuy();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gem_pack_02")) << "no purchase service here";
}
