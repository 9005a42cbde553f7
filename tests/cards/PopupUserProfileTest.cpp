// The profile popup: its figure taken from the pool at each opening and given back at each close
// (never queued twice), the bead purchase's flight by the count bought, and the free-bead claim.
#include <gtest/gtest.h>

#include "cards/PopupBuyUpgradeBead.h"
#include "lobby/CurrencyController.h"
#include "lobby/LobbyHooks.h"
#include "tests/cards/ProfileFixture.h"

using nlohmann::json;

namespace {

using PopupUserProfileTest = ProfileTest;

TEST_F(PopupUserProfileTest, EachOpeningTakesTheFigureAndEachCloseGivesItBackOnce) {
    ASSERT_TRUE(profile);
    // Two rounds are needed to see the figure travel both ways: the second opening draws on what
    // the first close returned, so the pool counts 0 while open and 1 after the close in both
    // rounds. A figure queued twice would leave 2.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        profile->OpenPopup();
        ASSERT_TRUE(profile->mObj_CurrentShaman);
        EXPECT_EQ(profile->mObj_CurrentShaman->Name(), "Shaman_Basic_S1");
        EXPECT_EQ(ShamanManager::PooledCount(), 0u) << "taken from the pool";
        EXPECT_EQ(profile->ResourceName(), "Shaman_Basic_S1");
        profile->Close();
        EXPECT_EQ(ShamanManager::PooledCount(), 1u) << "given back once";
    }
    // Off and on around a child popup, then the close: still one figure queued.
    profile->OpenPopup();
    EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, false);
    // A second off event in a row finds no figure left to return, so the count stays at 1. Queuing
    // again here would put the same figure in the pool twice.
    EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, false);
    EXPECT_EQ(ShamanManager::PooledCount(), 1u);
    EventManager::performNewCommonEventArg(GAME_EVENT::PROFILE_SHAMAN_ON_OFF, true);
    EXPECT_EQ(ShamanManager::PooledCount(), 0u);
    // The on event has just taken the figure out again, so this close has one to return and the
    // count goes from 0 to 1.
    profile->Close();
    EXPECT_EQ(ShamanManager::PooledCount(), 1u);
    EXPECT_EQ(profile->Tab(), 0);
}

TEST_F(PopupUserProfileTest, BuyingBeadsRaisesTheUpdateAndNoneOnlyShowsTheFigureAgain) {
    int updates = 0;
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::PROFILE_BEAD_UPDATE, EventManager::EVENT_AVERAGE_PRIORITY,
                                         [&updates](const EventPtr&) { ++updates; });
    model->Currency.PayCash = 1000;
    backend->responders["BuyUpgradeBead"] = [](const json& body) {
        // The reply echoes the count sent as the new bead total, so the later check of the model's
        // beads also covers the request. PayCash stays at 1000, which leaves the second purchase
        // as affordable as the first.
        return json{{"UpgradeBead", body["buyCount"]}, {"FreeCash", 0}, {"PayCash", 1000}};
    };
    profile->OpenPopup();
    auto* beads = registry->PopupBuyUpgradeBead();
    profile->OnClickBead();
    Frames(2);
    EXPECT_FALSE(profile->mObj_CurrentShaman->ActiveSelf()) << "hidden under the bead popup";
    // Closed without buying, so the figure comes back but no bead update is raised.
    beads->Close();
    Frames(3);
    EXPECT_TRUE(profile->mObj_CurrentShaman->ActiveSelf());
    EXPECT_EQ(updates, 0);

    auto* flight = CurrencyController::Instance.Get();
    ASSERT_TRUE(flight);
    // The bead counter the icons fly to, as the game wires it.
    LobbyHooks::ProfileBeadButton = [this]() -> engine::RectTransform* {
        auto* bead = profile->gameObject().transform().Find("TopInfo/Button_Bead");
        return bead ? bead->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    // Icons taken from the pool and not back yet.
    auto flying = [flight] { return static_cast<int>(flight->MadeCount() - flight->PooledCount()); };
    struct Case {
        int bought, icons;
    };
    // 11 beads send 15 icons while 10 send one for each bead, so the two cases sit on both sides
    // of a step in the rule.
    for (Case c : {Case{11, 15}, Case{10, 10}}) {
        SCOPED_TRACE(c.bought);
        Frames(300);   // the last flight has landed
        // The check below uses the difference, so icons still out from an earlier flight would not
        // be counted as new ones.
        const int before = flying();
        profile->OnClickBead();
        Frames(2);
        // The popup opens at a count of 1, so 11 beads take ten presses and 10 take nine.
        for (int i = 1; i < c.bought; ++i) beads->OnClickPlus();
        beads->OnClickBuy();
        Frames(6);
        EXPECT_EQ(backend->bodies.back()["buyCount"], c.bought);
        EXPECT_EQ(flying() - before, c.icons);
        EXPECT_EQ(model->Currency.UpgradeBead, c.bought);
        EXPECT_TRUE(profile->mObj_CurrentShaman->ActiveSelf());
    }
    EXPECT_EQ(updates, 2);
    profile->Close();
}

TEST_F(PopupUserProfileTest, AFreeBeadClaimHidesTheButtonAndARefusalEndsAfterOnePopup) {
    UseAds(AdsOutcome::Rewarded);
    backend->responders["GetFreeBeadWithAds"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    profile->OpenPopup();
    Frames(1);
    ASSERT_TRUE(profile->mObj_FreeBead->ActiveSelf());
    profile->OnClickGetBeadWithAds();
    Frames(60);
    EXPECT_EQ(backend->Calls("GetFreeBeadWithAds"), 1) << "a refusal is not sent again";
    EXPECT_EQ(networkUi->shown, (std::vector<int>{50013}));
    EXPECT_TRUE(profile->mObj_FreeBead->ActiveSelf());

    backend->responders["GetFreeBeadWithAds"] = [](const json&) {
        return json{{"AdsTime", {{"FreeBead", "2030-01-01T00:00:00.000Z"}}}, {"UpgradeBead", 3}};
    };
    profile->OnClickGetBeadWithAds();
    Frames(60);
    // The call count runs on from the refused claim: 1 refused plus 1 granted is 2.
    EXPECT_EQ(backend->Calls("GetFreeBeadWithAds"), 2);
    EXPECT_EQ(model->Currency.UpgradeBead, 3);
    EXPECT_FALSE(profile->mObj_FreeBead->ActiveSelf());
    profile->Close();
}

}  // namespace
