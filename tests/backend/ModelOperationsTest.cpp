/*
 * Checks the player model and its stage, price and card lookups against the sample tables, without
 * a screen or a real backend. Tests fill the model directly or through its update methods and read
 * the result back. Where the model would reach for the screen or the network, a test plugs a
 * function into PlayerModelServices that records the call; the fixture resets these around each
 * test. Card merges and resumed purchases are coroutines: they move on with Frames and wait for
 * the popup result or call that the plugged function returned.
 */
#include "ModelFixture.h"

#include <cmath>

#include "backend/ExtensionComponents.h"
#include "backend/ResponseStore.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

TEST_F(ModelTest, AdCoolDownEndingNowIsAvailable) {
    DateTime now(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    DateTime::SetNowForTests(now);
    DateTime::SetLocalOffsetForTests(engine::TimeSpan(9, 0, 0));
    // No entry for a pot means that no cool-down is running, so the ad is available.
    EXPECT_TRUE(model->IsCanOpenBronzeAds());  // absent
    model->AdsTime["BronzePot"] = now;
    model->AdsTime["SilverPot"] = now.AddSeconds(1);
    // One second ago, but in local time: 11:59:59 UTC becomes 20:59:59 at the offset of nine
    // hours. Comparing the bare clock values would put it hours ahead and keep the ad closed.
    model->AdsTime["GoldPot"] = now.AddSeconds(-1).ToLocalTime();
    EXPECT_TRUE(model->IsCanOpenBronzeAds());
    EXPECT_FALSE(model->IsCanOpenSilverAds());
    EXPECT_TRUE(model->IsCanOpenGoldAds());
}

TEST_F(ModelTest, CurrentStageFollowsTheFurthestRecord) {
    // Without any record a level begins at stage 1, not 0.
    EXPECT_EQ(model->CurrentStage(StageLevel::Normal), 1);
    // The keys carry the level and the stage: 1030 is Easy 30 and 2005 is Normal 5. Each level is
    // answered from its own records, so Easy gives 30, the further of its two, and Normal gives 5.
    model->UpdateStages({{1001, StageData(1, StageLevel::Easy, 3)}, {1030, StageData(30, StageLevel::Easy, 2)},
                         {2005, StageData(5, StageLevel::Normal, 1)}});
    EXPECT_EQ(model->CurrentStage(StageLevel::Easy), 30);
    EXPECT_EQ(model->CurrentStage(StageLevel::Normal), 5);
    // A record beyond the table of its level gives the table's last stage.
    model->UpdateStages({{1999, StageData(400, StageLevel::Easy)}});
    // EntryAt counts from 0, so 149 is the 150th row. The recorded stage 400 is therefore held to
    // the end of the table.
    EXPECT_EQ(model->CurrentStage(StageLevel::Easy), DataManager::Stages(StageLevel::Easy).EntryAt(149).second.Stage);
    // A record whose key has no row is answered safely.
    model->UpdateStages({{999999, StageData(7, StageLevel::Easy)}});
    // With no row to look up, the answer falls back on the stage number inside the record, 7, and
    // the log names the key.
    EXPECT_EQ(model->CurrentStage(StageLevel::Easy), 7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "999999"));
}

TEST_F(ModelTest, StageAndChapterLookupsOnTheSampleTables) {
    const StageProto* s26 = ExtensionComponents::GetStage(26, StageLevel::Normal);
    ASSERT_TRUE(s26);
    EXPECT_EQ(s26->Level, StageLevel::Normal);
    EXPECT_EQ(ExtensionComponents::GetNextStage(26, StageLevel::Normal)->Stage, 27);
    const StageProto* next = ExtensionComponents::GetNextChapterProto(*s26, StageLevel::Normal);
    ASSERT_TRUE(next);
    EXPECT_EQ(static_cast<int>(next->Chapter), static_cast<int>(s26->Chapter) + 1);
    // The previous chapter is entered at its first stage, not at the one just before: from stage
    // 26 the answer is 1 and not 25.
    EXPECT_EQ(ExtensionComponents::GetPrevChapterProto(*s26, StageLevel::Normal)->Stage, 1);
    const ReverseProto* reverse = ExtensionComponents::GetReverse(1, StageLevel::Easy);
    ASSERT_TRUE(reverse);
    // A reverse row is asked for by the stage number but points at its stage by ID, so the two
    // tables have to agree on this link.
    EXPECT_EQ(reverse->StageID, ExtensionComponents::GetStage(1, StageLevel::Easy)->ID);
    EXPECT_FALSE(ExtensionComponents::GetStage(999, StageLevel::Easy));
    EXPECT_FALSE(ExtensionComponents::GetReverse(999, StageLevel::Easy));
    const StageProto* last = ExtensionComponents::GetStage(150, StageLevel::Easy);
    ASSERT_TRUE(last);
    EXPECT_FALSE(ExtensionComponents::GetNextChapterProto(*last, StageLevel::Easy) &&
                 static_cast<int>(last->Chapter) == 7);
}

TEST_F(ModelTest, DifficultyOpeningRule) {
    std::vector<std::string> toasts;
    PlayerModelServices::ShowToast = [&](const std::string& t) { toasts.push_back(t); };
    PlayerModelServices::GetText = [](int id) { return std::to_string(id) + ":{0}"; };
    auto stage = [](int n, StageLevel l) { return *ExtensionComponents::GetStage(n, l); };
    const StageProto normal30 = stage(30, StageLevel::Normal);  // chapter 2
    ASSERT_EQ(static_cast<int>(normal30.Chapter), 2);
    // Easy is open from the start, even with no records at all.
    EXPECT_TRUE(ExtensionComponents::IsPossiblePlayStageLevel(stage(30, StageLevel::Easy), false));

    struct Case {
        std::map<int, StageData> records;
        StageProto asked;
        bool open;
        const char* toast;
    };
    // Normal is opened by Easy progress. Stage 30 lies in chapter 2: a record at Easy 30 is still
    // in that chapter and keeps it shut, while Easy 60 lies beyond it and opens it. For stage 140
    // it turns on the third value of the record for Easy 150, the last stage: 0 keeps it shut, 1
    // opens it. Hard has a message of its own.
    const Case cases[] = {
        {{}, normal30, false, "10037:2"},
        {{{1030, StageData(30, StageLevel::Easy, 3)}}, normal30, false, "10037:2"},  // same chapter
        {{{1060, StageData(60, StageLevel::Easy, 1)}}, normal30, true, nullptr},    // a later chapter
        {{}, stage(30, StageLevel::Hard), false, "10066:2"},
        {{{1150, StageData(150, StageLevel::Easy, 0)}}, stage(140, StageLevel::Normal), false, "10037:6"},
        {{{1150, StageData(150, StageLevel::Easy, 1)}}, stage(140, StageLevel::Normal), true, nullptr},
    };
    for (const Case& c : cases) {
        toasts.clear();
        model->UpdateStages(c.records);
        EXPECT_EQ(ExtensionComponents::IsPossiblePlayStageLevel(c.asked, false), c.open) << c.asked.ID;
        // An open stage must stay silent, so the list is compared in both cases and not only when
        // a toast is expected.
        if (c.toast) EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.asked.ID;
        else EXPECT_TRUE(toasts.empty()) << c.asked.ID;
    }
    // Reverse progress is its own.
    model->UpdateStages({{1060, StageData(60, StageLevel::Easy, 1)}});
    // The same Easy record opened this stage in the table above, but with the flag set it counts
    // for nothing.
    EXPECT_FALSE(ExtensionComponents::IsPossiblePlayStageLevel(normal30, true));
}

TEST_F(ModelTest, CurrencyAndPriceChecks) {
    model->Currency.FreeCash = 3;
    model->Currency.PayCash = 4;
    // Free and paid gems are added up: 3 + 4 covers a price of exactly 7, while 8 is one too many.
    EXPECT_FALSE(ExtensionComponents::IsNotEnoughCurrency(7, CurrencyType::Gem));
    EXPECT_TRUE(ExtensionComponents::IsNotEnoughCurrency(8, CurrencyType::Gem));
    std::vector<bool> popups;
    PlayerModelServices::OpenHeartRechargePopup = [&](bool lobby) { popups.push_back(lobby); };
    EXPECT_TRUE(ExtensionComponents::IsNotEnoughCurrency(1, CurrencyType::Gold));
    EXPECT_TRUE(popups.empty());
    // Only the lack of hearts opens the recharge popup; the lack of gold just above is reported
    // through the return value alone.
    EXPECT_TRUE(ExtensionComponents::IsNotEnoughCurrency(1, CurrencyType::Heart));
    EXPECT_EQ(popups, std::vector<bool>{false});  // not in the lobby scene
    EXPECT_EQ(ExtensionComponents::GetCardPrice(GradeType::Legend, 3), 3 * DataManager::GameSettings().LegendCardPrice);
    // A grade outside the known ones costs 0 instead of failing, so callers must not take 0 for a
    // real price.
    EXPECT_EQ(ExtensionComponents::GetCardPrice(static_cast<GradeType>(9), 3), 0);
}

TEST_F(ModelTest, UpgradeGoldDiscountSkin) {
    const CharacterSkinProto* discount = nullptr;
    for (const auto& [id, row] : DataManager::CharacterSkins())
        if (row.SkinBuffType == SkinBuffType::UpgradeGoldDecrease) discount = &row;
    if (!discount) {
        // The sample set may lack one: the full price, with an error.
        EXPECT_EQ(ExtensionComponents::GetNeedGold(1000), 1000);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No skin"));
        return;
    }
    // The row being in the table is not enough; the price stays full until the player owns the
    // skin.
    EXPECT_EQ(ExtensionComponents::GetNeedGold(1000), 1000);
    // Both entries count, whatever their flag, which is where the factor 2 below comes from. A
    // Value of 0.25 would take 0.25 * 2 * 1000 = 500 off and leave 500. The discount is rounded
    // up, so a fraction goes in the player's favour.
    model->HasSkin[discount->ID] = {{0, true}, {1, false}};
    int expected = 1000 - static_cast<int>(std::ceil(discount->Value * 2.0f * 1000.0f));
    EXPECT_EQ(ExtensionComponents::GetNeedGold(1000), expected);
}

// ---- card merge ----

CardData Card(int id, int pieces) {
    CardData c(id, pieces);
    c.Level = 1;
    return c;
}

TEST_F(ModelTest, CardMergeAddsNewCardsOneByOneAndAnnouncesSynergy) {
    std::vector<int> shown;
    std::shared_ptr<WindowResult<>> open;
    PlayerModelServices::OpenNewCardPopup = [&](const CardData& c) {
        shown.push_back(c.ID);
        // Each popup gets its own result, and open holds the latest, so the test decides when the
        // player closes it.
        open = WindowResult<>::Make();
        return open;
    };
    std::vector<std::string> slides;
    PlayerModelServices::QueueSlideMessage = [&](SlideNoticeKind k, const std::string& t) {
        EXPECT_EQ(k, SlideNoticeKind::Synergy);
        slides.push_back(t);
    };
    model->HasCard[2000001] = Card(2000001, 0);
    // Synergy 2 is 2000001 + 2000002; 1000003 is Rare, so it comes after the Normal card.
    engine::Coroutine merge = model->UpdateCards({{1000003, Card(1000003, 4)}, {2000002, Card(2000002, 1)},
                                                  {2000001, Card(2000001, 9)}});
    EXPECT_EQ(model->HasCard[2000001].CardPiece, 9);  // owned: replaced, no popup
    // The first popup opens within the call, before any frame has run. It belongs to 2000002
    // although 1000003 has the lower id, because new cards are ordered by grade.
    EXPECT_EQ(shown, std::vector<int>{2000002});
    EXPECT_TRUE(slides.empty());
    Frames(3);
    EXPECT_EQ(shown.size(), 1u);  // waits for the popup
    // Closing the popup lets the merge go on: it announces the synergy completed by 2000002 and
    // then opens the popup of the next card, which open now refers to.
    open->Done();
    Frames(2);
    EXPECT_EQ(slides.size(), 1u);
    EXPECT_EQ(shown, (std::vector<int>{2000002, 1000003}));
    open->Done();
    Frames(2);
    EXPECT_TRUE(merge.IsDone());
    EXPECT_EQ(model->HasCard.size(), 3u);
}

// ---- resumed purchases ----

struct PurchaseCase {
    PurchaseType type;
    const char* product;
    bool succeeds;
};

TEST_F(ModelTest, ResumedPurchasesAreMarkedOnlyWhenGranted) {
    for (const PurchaseCase& c : {PurchaseCase{PurchaseType::HiddenStore, "Stage Fail Package", false},
                                  PurchaseCase{PurchaseType::HiddenStore, "Stage Fail Package", true},
                                  PurchaseCase{PurchaseType::Package, "x3 Speed Package", true}}) {
        // Cleared for each case, so a value left by an earlier one cannot satisfy the check at the
        // end.
        model->HasTripleSpeed = false;
        int sent = 0;
        PlayerModelServices::SendPurchase = [&](PurchaseType type, const std::string& product, bool) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(product, c.product);
            ++sent;
            auto call = PendingCall<std::shared_ptr<ResponseBase>>::Make();
            auto answer = std::make_shared<ResponsePurchasePackages>();
            answer->Chests[104] = 1;
            // A failing package call fails once, then succeeds.
            call->Finish(c.succeeds || (c.type == PurchaseType::Package && sent > 1), answer);
            return call;
        };
        CombinedPlayerData data = FreshAccount();
        // The pending purchase reaches the model as text inside the user data, in the form the
        // model parses when it is set up.
        data.UserData["ProductData"] =
            engine::JsonToText(ProductTemponaryData{c.product, c.type});
        model->SetupUserData(data);
        // Written after SetupUserData so that the set-up cannot overwrite it; the purchase marks
        // this entry as bought only when the grant succeeds.
        model->HiddenStoreData["Stage"] = HiddenStoreData(DateTime(2030, 1, 1, DateTimeKind::Utc));
        auto routine = model->CoroutineRemainPurchase();
        ASSERT_TRUE(routine);
        Frames(5);
        EXPECT_TRUE(routine->IsDone());
        if (c.type == PurchaseType::HiddenStore) {
            EXPECT_EQ(model->HiddenStoreData["Stage"].IsBuy, c.succeeds) << c.succeeds;
            // A hidden-store purchase is asked for once even when it fails; it is not repeated
            // within the same run.
            EXPECT_EQ(sent, 1);
        } else {
            EXPECT_TRUE(model->HasTripleSpeed);
        }
        EXPECT_EQ(model->RemainChests.count(104), c.succeeds ? 1u : 0u);
        model->RemainChests.clear();
    }
}

// A grant's chests join those still owed from an earlier purchase instead of replacing them,
// and a skin it brought is kept for the screen that announces it.
TEST_F(ModelTest, AGrantsChestsJoinThoseStillOwed) {
    PlayerModelServices::SendPurchase = [](PurchaseType, const std::string& product, bool) {
        auto call = PendingCall<std::shared_ptr<ResponseBase>>::Make();
        auto answer = std::make_shared<ResponsePurchasePackages>();
        answer->Chests = {{104, 1}, {106, 2}, {107, 0}};
        // The skin map is empty, yet it is enough that the answer has one: the product is then
        // noted as a skin still to be announced.
        if (product == "package_skin") answer->SkinData = SkinMap{};
        call->Finish(true, answer);
        return call;
    };
    model->RemainChests = {{104, 1}, {110, 1}};
    for (const char* product : {"package_warrior", "package_skin"}) {
        CombinedPlayerData data = FreshAccount();
        data.UserData["ProductData"] = engine::JsonToText(ProductTemponaryData{product, PurchaseType::Package});
        // Carried round SetupUserData by hand, so that the second round starts from the chests of
        // the first whatever the set-up does to the map.
        const auto owed = model->RemainChests;
        model->SetupUserData(data);
        model->RemainChests = owed;
        auto routine = model->CoroutineRemainPurchase();
        ASSERT_TRUE(routine);
        Frames(5);
        EXPECT_TRUE(routine->IsDone());
    }
    // Chest 104 is 1 owed plus 1 from each of two grants, 3 in all; 106 is 2 + 2. Chest 110 is in
    // no grant and stays, and 107, granted with a count of 0, gets no entry.
    EXPECT_EQ(model->RemainChests, (std::map<int, int>{{104, 3}, {106, 4}, {110, 1}}));
    EXPECT_EQ(model->UnannouncedSkinPurchases, (std::set<std::string>{"package_skin"}));
}

TEST_F(ModelTest, NoPendingPurchaseWithAnEmptyProduct) {
    CombinedPlayerData data = FreshAccount();
    // The record is there but names no product, which counts as nothing pending: no coroutine is
    // returned and no purchase is sent.
    data.UserData["ProductData"] = R"({"id":"","type":1})";
    model->SetupUserData(data);
    EXPECT_FALSE(model->CoroutineRemainPurchase());
}

}  // namespace
