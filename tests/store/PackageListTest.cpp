// The store's package lists and slots over the sample rows (package_starter 61: sort 1, limit 1;
// package_warrior 62: sort 2, limit 3, chest 106 x2, card 2000004 x10, design 1; package_skin
// 63: sort 3, skin 4; package_skin_gold 64: sort 0; "Daily Package" 65: sort 5), and a finished
// package purchase taken up by the one shown screen that sells it.
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "backend/IAPManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"
#include "store/MainStoreDialog.h"
#include "lobby/LobbyHooks.h"
#include "store/PackageFlow.h"
#include "store/PopupGotcha.h"
#include "store/StoreCountdown.h"
#include "store/StoreGeneralDialog.h"
#include "store/StorePackageController.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The answer grants 100 gold and no cards, so its reveal has one reward to step through.
// CloseRevealsUntil relies on that: it steps once and then closes.
nlohmann::json ChestAnswer(int chestId) {
    return {{"Chest", {{"Id", chestId}, {"GetGold", 100}, {"Gold", 100}, {"Cards", nlohmann::json::object()},
                       {"GetCards", nlohmann::json::object()}}},
            {"NewGetCardCount", 0}};
}

// One inventory entry per purchase, all with the same item id, because a package's limit is
// checked by counting entries. Bought("package_warrior", 2) leaves 1 of its 3. Zero times gives an
// empty inventory.
std::vector<InventoryItem> Bought(const std::string& itemId, int times) {
    return std::vector<InventoryItem>(static_cast<size_t>(times), InventoryItem{itemId, "I", itemId});
}

// Keeps the order of the rows, so comparing the names checks the sorting as well as the selection.
std::vector<std::string> Products(const std::vector<const StoreProto*>& rows) {
    std::vector<std::string> names;
    for (const auto* row : rows) names.push_back(row->ProductName);
    return names;
}

// Opens the store page on its general tab and lets tests act as the purchase service: Purchased
// records the owed chests and raises the event, CloseRevealsUntil plays the player who closes each
// reveal, and Listed and SlotOf read the list that results.
class PackageListTest : public StoreTest {
protected:
    // The package controller is taken only after the tab reports itself built, which may need
    // several frames. The check is an EXPECT because gtest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    PackageListTest() {
        model->ID = "PLAYER-1";
        auto canvas = engine::GameObject::Find("MainCanvas");
        page = engine::Instantiate(engine::Resources::Load(StoreTemplates::MAIN_STORE_DIALOG), canvas)
                   ->GetComponent<MainStoreDialog>();
        general = dynamic_cast<StoreGeneralDialog*>(page->mDialogs.at(0).Get());
        page->Open();
        EXPECT_TRUE(FramesUntil([&] { return general->IsBuilt(); }, 10));
        packages = general->mPackages.Get();
        // Echoes the asked chest id, so chests of different ids each get an answer of their own.
        backend->Answer("OpenPackageChest", [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); });
        // An empty inventory by default. Tests also count these reads, since a package flow ends
        // with one.
        backend->standard["GetInventory"] = {{"Inventory", nlohmann::json::array()}};
    }
    // The test clock is static and outlives the fixture. Releasing it here also covers a test that
    // returned early from a failed ASSERT.
    ~PackageListTest() override { DateTime::SetNowForTests(std::nullopt); }

    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const auto& slot : packages->AliveSlots()) names.push_back(slot->ProductName());
        return names;
    }
    // Looks at the slots in use, so a product whose slot went back to the pool gives nullptr. The
    // pointer is borrowed from the controller.
    PackageSlot* SlotOf(const std::string& product) {
        for (const auto& slot : packages->AliveSlots())
            if (slot->ProductName() == product) return slot.Get();
        return nullptr;
    }
    // The purchase service's event after it granted `product` with `chests` owed.
    std::shared_ptr<PurchaseProduct> Purchased(const std::string& product, std::map<int, int> chests,
                                               GAME_EVENT event = GAME_EVENT::PURCHASE_PACKAGES) {
        // The chests are recorded before the event goes out, so a screen that starts its flow at
        // once finds them. Counts are added to what is already owed, and an id not yet in the map
        // starts at 0.
        for (auto [id, count] : chests) model->RemainChests[id] += count;
        auto bought = std::make_shared<PurchaseProduct>();
        bought->definition.id = product;
        EventManager::performNewCommonEventArg(event, bought);
        return bought;
    }
    // Closes each reveal as it opens until `done`; the number of reveals closed.
    template <typename Done>
    int CloseRevealsUntil(Done done, int limit = 400) {
        auto* reveal = registry->PopupGotcha();
        int closed = 0;
        // The condition is tested before each frame. Running out of frames is not a failure here,
        // so callers check the returned count or the backend calls themselves.
        for (int i = 0; i < limit && !done(); ++i) {
            if (reveal->IsCanvasActive()) {
                reveal->OnClickOpenItems();
                reveal->Close();
                ++closed;
            }
            // The flow waits for the reveal to close and needs a frame to move on to the next
            // chest.
            Frames(1);
        }
        return closed;
    }

    MainStoreDialog* page = nullptr;
    StoreGeneralDialog* general = nullptr;
    StorePackageController* packages = nullptr;
};

}  // namespace

// Calls the row filter directly, without slots, so each rule shows up alone. Both ends of the sale
// are exclusive: at 2020-01-01 00:00:00 nothing is listed, one second later every package with a
// sort key is. A limit of 3 keeps the row at two purchases and drops it at three.
TEST_F(PackageListTest, RowsOnSaleFollowTheirDatesSortKeysLimitsAndTheDailyFlag) {
    // The bounds are local times and are converted to UTC when the clock is set, so the boundary
    // cases hold in whichever time zone the test runs.
    const DateTime saleStart(2020, 1, 1, 0, 0, 0, DateTimeKind::Local);
    const DateTime saleEnd(2099, 12, 31, 23, 59, 59, DateTimeKind::Local);
    const std::vector<std::string> all{"package_starter", "package_warrior", "package_skin", "Daily Package"};
    struct Case {
        const char* name;
        // No value means the system clock, which must lie inside the sale for the expected lists
        // to hold.
        std::optional<DateTime> now;
        std::vector<InventoryItem> inventory;
        bool dailyBought;
        std::vector<std::string> listed;
    };
    // The two daily cases belong together: the flag alone takes the daily package off the list,
    // while nine inventory items do not, because its row has no limit.
    const std::vector<Case> cases = {
        {"sort order; sort 0 never listed", std::nullopt, {}, false, all},
        {"sale starting now", saleStart, {}, false, {}},
        {"a second after the start", saleStart + engine::TimeSpan::FromSeconds(1), {}, false, all},
        {"sale ending now", saleEnd, {}, false, {}},
        {"limit 3 bought twice", std::nullopt, Bought("package_warrior", 2), false, all},
        {"limit 3 bought three times",
         std::nullopt,
         Bought("package_warrior", 3),
         false,
         {"package_starter", "package_skin", "Daily Package"}},
        {"daily package bought, no item", std::nullopt, {}, true, {"package_starter", "package_warrior", "package_skin"}},
        {"a daily package with no limit bought often", std::nullopt, Bought("daily_package", 9), false, all},
    };
    for (const Case& c : cases) {
        if (c.now) DateTime::SetNowForTests(c.now->ToUniversalTime());
        else DateTime::SetNowForTests(std::nullopt);
        // The name goes into the failure message, as the cases share this one check.
        EXPECT_EQ(Products(PackageRowsOnSale(c.inventory, c.dailyBought)), c.listed) << c.name;
    }
}

TEST_F(PackageListTest, TheGeneralTabListsItsPackagesAndTheirLimitsInSlotsOfTheirDesign) {
    EXPECT_EQ(Listed(), (std::vector<std::string>{"package_starter", "package_warrior", "package_skin", "Daily Package"}));
    PackageSlot* warrior = SlotOf("package_warrior");
    ASSERT_TRUE(warrior);
    EXPECT_EQ(warrior->DesignType(), 1);
    EXPECT_EQ(warrior->ShownRewards(), (std::vector<std::string>{"Gem", "Gold", "Chest", "Card"}));
    // Index 2 is the third reward shown, the chest: 106 x2 in the row gives "X 2".
    EXPECT_EQ(warrior->mPositions.mOtherInfo[2].Text_Count->text, "X 2");
    EXPECT_EQ(warrior->mText_Limit->text, StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT, "3/3"));
    EXPECT_EQ(warrior->mText_SalePercent->text, StringTable::GetStringFormatKey(StringConstants::STORE_VALUE, 50));
    EXPECT_EQ(SlotOf("package_skin")->ShownRewards(), (std::vector<std::string>{"Gem", "Skin"}));
    EXPECT_EQ(warrior->mPurchaseButton->mText_Price->text, "0") << "the purchase service is not ready";

    // Rebuilt after two purchases: the same design's slot is reused, the limit counts them.
    model->Inventories = Bought("package_warrior", 2);
    // Setup runs over several frames, so the slots may be read only once the rebuild is done.
    auto rebuild = packages->Setup();
    ASSERT_TRUE(FramesUntil([&] { return rebuild.IsDone(); }, 5));
    // Comparing the pointers shows that the slot itself was reused, not replaced by an equal one.
    EXPECT_EQ(SlotOf("package_warrior"), warrior);
    // 3 allowed less 2 bought leaves "1/3".
    EXPECT_EQ(warrior->mText_Limit->text, StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT, "1/3"));
    model->Inventories = Bought("package_warrior", 3);
    rebuild = packages->Setup();
    ASSERT_TRUE(FramesUntil([&] { return rebuild.IsDone(); }, 5));
    EXPECT_EQ(SlotOf("package_warrior"), nullptr);
    // The slot is switched off and not destroyed, which is why the old pointer can still be asked.
    EXPECT_FALSE(warrior->gameObject().ActiveSelf());
}

// Feeds one slot a series of edited rows and reads what it shows. Each Setup must undo what the
// row before it left visible, since slots are reused between products.
TEST_F(PackageListTest, ASlotsCountdownBadgeAndRewardsFollowItsRow) {
    PackageSlot* slot = SlotOf("package_starter");
    ASSERT_TRUE(slot);
    // A copy, so that the edits below do not reach the table other tests read.
    StoreProto row = DataManager::Stores().At(61);
    const DateTime now(2030, 6, 1, 12, 0, 0, DateTimeKind::Local);
    DateTime::SetNowForTests(now.ToUniversalTime());
    // Writes the end time as text, the form the row holds it in, sets the slot up again and
    // returns the countdown, or "hidden" when its object is off.
    auto endingIn = [&](engine::TimeSpan left) {
        const DateTime end = now + left;
        row.mEndTime = engine::Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}",
                                      {end.Year(), end.Month(), end.Day(), end.Hour(), end.Minute(), end.Second()});
        slot->Setup(row);
        return slot->mText_RemainTime->gameObject().ActiveSelf() ? slot->mText_RemainTime->text : std::string("hidden");
    };
    auto wrapped = [](const std::string& content) {
        return StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME, content);
    };
    // Thirty days is the longest time shown: one minute more hides the countdown, exactly 30 days
    // reads "Day - 30", and 20 hours turns into a clock text made from 72000 seconds.
    EXPECT_EQ(endingIn(engine::TimeSpan::FromDays(30) + engine::TimeSpan::FromMinutes(1)), "hidden");
    EXPECT_EQ(endingIn(engine::TimeSpan::FromDays(30)), wrapped("Day - 30"));
    EXPECT_EQ(endingIn(engine::TimeSpan::FromHours(20)), wrapped(ExtensionComponents::FormatTimeSpan(20 * 3600)));
    // The row still ends at 20 hours, so 21 hours is past it. No Setup follows: the slot has to
    // notice by itself on the next frame.
    DateTime::SetNowForTests((now + engine::TimeSpan::FromHours(21)).ToUniversalTime());
    Frames(1);
    EXPECT_EQ(slot->mText_RemainTime->text, "00:00") << "past the end: no wrapper";

    // Zero means no discount and no limit. For the discount the parent object goes, so that the
    // badge does not stay behind without its text.
    row.SalePercent = 0;
    row.LimitCount = 0;
    slot->Setup(row);
    EXPECT_FALSE(slot->mText_SalePercent->transform().Parent()->gameObject().ActiveSelf());
    EXPECT_FALSE(slot->mText_Limit->gameObject().ActiveSelf());

    const StoreProto& triple = DataManager::Stores().At(96);
    slot->Setup(triple);
    EXPECT_EQ(slot->ShownRewards(), (std::vector<std::string>{"X3"}));
    EXPECT_EQ(slot->mPositions.mOtherInfo[0].Text_Count->text, "X 1");
    EXPECT_EQ(slot->mPositions.mOtherInfo[0].Image_Icon->sprite, resources->X3);

    // More rewards than positions: the first ones.
    StoreProto rich = DataManager::Stores().At(62);
    // Heart and skin join the four rewards row 62 already has, and the product name changes too.
    // Six rewards are shown, and "X3" is not among them.
    rich.HeartCount = 5;
    rich.SkinID = 4;
    rich.ProductName = "x3 Speed Package";
    slot->Setup(rich);
    EXPECT_EQ(slot->ShownRewards(), (std::vector<std::string>{"Gem", "Gold", "Heart", "Chest", "Card", "Skin"}));
}

// One purchase, one flow: only a shown screen whose list sells the product takes it up; it
// opens every owed chest once, sends no credit of its own and rebuilds its list.
TEST_F(PackageListTest, APurchaseIsTakenUpOnceByTheShownScreenThatSellsIt) {
    // A second list selling the same products, beside the general tab, so that two screens hear
    // each purchase event.
    auto tabObject = engine::Instantiate(engine::Resources::Load(StoreTemplates::STORE_PACKAGE_DIALOG),
                                         engine::GameObject::Find("MainCanvas"));
    auto* tab = tabObject->GetComponent<StorePackageDialog>();
    struct Case {
        const char* name;
        bool pageShown, tabShown;
        const char* product;
        int opened;   // chest calls made
    };
    const std::vector<Case> cases = {
        {"the general tab alone", true, false, "package_warrior", 2},
        {"both lists shown", true, true, "package_warrior", 2},
        {"the package tab alone", false, true, "package_warrior", 2},
        {"no list shown", false, false, "package_warrior", 0},
        {"a product no list sells", true, true, "Beginner Package", 0},
    };
    for (const Case& c : cases) {
        // Both screens are closed first, so each case starts from the same state whatever the case
        // before it had shown.
        page->Close();
        if (c.pageShown) page->Open();
        tab->Close();
        if (c.tabShown) {
            tab->Open();
            auto built = tab->Setup();
            ASSERT_TRUE(FramesUntil([&] { return built.IsDone(); }, 10)) << c.name;
        }
        Frames(2);
        // Cleared after the screens have settled, so the counts below belong to this purchase. The
        // owed chests must go too, because a case that nobody takes up leaves its two behind.
        backend->calls.clear();
        model->RemainChests.clear();
        model->UnannouncedSkinPurchases.clear();
        // Opening and building the lists may read the inventory as well, so the end of the flow is
        // recognised by a read beyond this number.
        const int reads = backend->StandardCalls("GetInventory");
        Purchased(c.product, {{106, 2}});
        // Both lists re-read the inventory at the end of their flow.
        const int reveals = CloseRevealsUntil([&] { return backend->StandardCalls("GetInventory") > reads; }, 120);
        // Extra frames in which a second flow for the same purchase would show itself.
        Frames(5);
        EXPECT_EQ(backend->Calls("OpenPackageChest"), c.opened) << c.name;
        EXPECT_EQ(reveals, c.opened) << c.name;
        EXPECT_EQ(backend->Calls("PurchasePackages"), 0) << c.name;
        EXPECT_EQ(model->RemainChests.empty(), c.opened > 0) << c.name << ": chests left owed for the lobby";
    }
}

// Chests are opened in the order of their ids, as the map keeps them, so the queued answers fall
// as: 106 unreachable, 106 opened, 107 refused, 108 opened. That makes four calls and two reveals
// for five owed chests.
TEST_F(PackageListTest, AChestThatCannotBeOpenedStaysOwedAndTheOthersAreStillOpened) {
    backend->AnswerInTurn("OpenPackageChest",
                          {[](const nlohmann::json&) { return StoreBackend::Unreachable(); },
                           [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); },
                           [](const nlohmann::json&) { return StoreBackend::Refusal(50019); },
                           [](const nlohmann::json& body) { return ChestAnswer(body["chestId"]); }});
    Purchased("package_warrior", {{106, 2}, {107, 2}, {108, 1}});
    const int reveals = CloseRevealsUntil([&] { return backend->StandardCalls("GetInventory") > 0; });
    // 106: unreached, then opened; 107: refused (the backend owes none: dropped); 108: opened.
    EXPECT_EQ(backend->Calls("OpenPackageChest"), 4);
    // The call id tells a repeat from a new request: a repeat carries the id of the call it
    // repeats.
    const auto ids = backend->CallIds("OpenPackageChest");
    EXPECT_EQ(ids[0], ids[1]) << "the unreached opening is sent again as the same call";
    EXPECT_NE(ids[1], ids[2]) << "another chest is a call of its own";
    EXPECT_NE(ids[2], ids[3]);
    EXPECT_EQ(reveals, 2);
    // Of the two 106 chests one was opened, so one stays owed. Both 107 went with the single
    // refusal, and the 108 was opened.
    EXPECT_EQ(model->RemainChests, (std::map<int, int>{{106, 1}}));
}

TEST_F(PackageListTest, ASkinIsAnnouncedOnceAndTheDailyPackageLeavesTheList) {
    std::vector<int> announced;
    // The hook takes the place of the lobby's skin window, records the id and returns a result.
    LobbyHooks::OpenNewSkin = [&](int skinId) {
        announced.push_back(skinId);
        return LobbyHooks::Result();
    };
    // The purchase is marked as not yet announced, and the flow has to clear the mark so that the
    // skin is not announced a second time.
    model->UnannouncedSkinPurchases.insert("package_skin");
    Purchased("package_skin", {});
    ASSERT_TRUE(FramesUntil([&] { return backend->StandardCalls("GetInventory") == 1; }, 30));
    EXPECT_EQ(announced, std::vector<int>{4});
    EXPECT_TRUE(model->UnannouncedSkinPurchases.empty());

    Purchased("Daily Package", {});
    // Waits for the slot to go, since the flag is set and the list rebuilt in the course of the
    // flow.
    ASSERT_TRUE(FramesUntil([&] { return SlotOf("Daily Package") == nullptr; }, 30));
    EXPECT_TRUE(model->IsBuyDailyPayPackage);
    EXPECT_EQ(announced, std::vector<int>{4}) << "no skin came with it";
    // The hook is static and its lambda refers to the local list, so it is put back on the way
    // out.
    LobbyHooks::Reset();
}

TEST_F(PackageListTest, ARefusedInventoryReadIsNotSentAgain) {
    backend->standard["GetInventory"] = StoreBackend::StandardRefusal();
    Purchased("package_starter", {});
    // Sixty frames leave room for a repeat: the single call shows that a refusal ends the read.
    Frames(60);
    EXPECT_EQ(backend->StandardCalls("GetInventory"), 1);
}
