// The profile's upgrade tab over the sample tables (20 levels, row L costing 2L beads and giving
// L percent or 50L hit points): costs and their colours, the skin bonus in the values, the
// maximum, the bead and video upgrades with the figure turned off around their popups, and the
// video cool-down.
#include <gtest/gtest.h>

#include "battle/StatusHelper.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/ShamanUpgradePopups.h"
#include "cards/UserProfileUpgradeDialog.h"
#include "framework/GameDef.h"
#include "tests/cards/ProfileFixture.h"

using nlohmann::json;

namespace {

// Runs the profile's first tab against a scripted backend: a test sets levels, beads or the
// cool-down end in the model, opens the profile, presses an upgrade button by its type number and
// steps frames until the popup, request or toast has played out. Two event handlers record what
// the tab announces, one logging figure switches in order and one counting finished upgrades.
// Model changes are made before the profile opens or before a popup closes, because those are the
// moments at which the tab is expected to show them. Backend call counts then tell a refused press
// from one that reached the server.
class UserProfileUpgradeDialogTest : public ProfileTest {
protected:
    // Starts with no levels and no beads, so each test states just the amounts it depends on.
    UserProfileUpgradeDialogTest() {
        model->ShamanUpgradeData = {};
        model->Currency.UpgradeBead = 0;
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::PROFILE_SHAMAN_ON_OFF, EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr& e) {
                                                 auto* record = dynamic_cast<const Event_CommonEventArg*>(e.get());
                                                 const bool* on = record ? std::any_cast<bool>(&record->arg2) : nullptr;
                                                 // A missing or non-bool argument is logged as "-",
                                                 // the same as an explicit off.
                                                 figureSwitches += on && *on ? "+" : "-";
                                             });
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::PROFILE_SHAMAN_UPGRADE_FINISH,
                                             EventManager::EVENT_AVERAGE_PRIORITY, [this](const EventPtr&) { ++finishes; });
    }
    // No tab switch is needed here, as the first tab opens with the profile. Gives null when there
    // is no tab or it has another type.
    UserProfileUpgradeDialog* Open() {
        profile->OpenPopup();
        return profile->mDialogs.empty() ? nullptr : dynamic_cast<UserProfileUpgradeDialog*>(profile->mDialogs[0].Get());
    }
    std::string Cost(UserProfileUpgradeDialog* tab, ShamanUpgradeType type) { return tab->mBeadValues[type]->text; }
    engine::Color CostColour(UserProfileUpgradeDialog* tab, ShamanUpgradeType type) { return tab->mBeadValues[type]->color; }
    std::string Value(UserProfileUpgradeDialog* tab, ShamanUpgradeType type) { return tab->mUpgradeStats[type]->text; }
    // Builds a bead upgrade's reply: the levels after the upgrade and the beads left. Attacker and
    // Helper stay at 0, so it suits only tests that leave those two alone.
    static json Upgraded(int heart, int tanker, int beads) {
        return json{{"ShamanUpgradeData", {{"Heart", heart}, {"Attacker", 0}, {"Tanker", tanker}, {"Helper", 0}}},
                    {"UpgradeBead", beads},
                    {"Achievement", json::object()}};
    }

    std::string figureSwitches;   // "-" off, "+" on, in order
    int finishes = 0;
};

TEST_F(UserProfileUpgradeDialogTest, LevelZeroShowsRowOnesCostAndTheSkinBonus) {
    auto* tab = Open();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsCanvasActive()) << "tab 0 opens with the profile";
    for (ShamanUpgradeType type : UserProfileUpgradeDialog::UpgradeTypeTexts::sEnumArray) {
        SCOPED_TRACE(engine::EnumName(type));
        // The cost shown belongs to the next row: level 0 looks at row 1, which is 2 x 1 = 2
        // beads.
        EXPECT_EQ(Cost(tab, type), "2");
        EXPECT_EQ(CostColour(tab, type), (engine::Color{0.9f, 0.2f, 0.2f, 1})) << "no beads: red";
    }
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Attacker), "+ 0%");
    // Heart shows the total hit points and not a percentage, so the expected text comes from the
    // same helper the battle code offers.
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Heart), std::to_string(StatusHelper::GetShamanHpStats()));
    EXPECT_EQ(TextOf(tab, "Text_Level"), "Lv. " + std::to_string(model->Level));
    profile->Close();

    // The profile was closed first, and opening it again makes the tab show the changed model.
    // Three skins give a bonus of 2: Tanker has 0 + 2 = 2%, Helper 3 + 2 = 5%.
    model->HasSkin = {{1, {{1, true}}}, {2, {{1, false}}}, {3, {{1, false}}}};
    model->Currency.UpgradeBead = 2;
    model->ShamanUpgradeData.Helper = 3;
    tab = Open();
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Tanker), "+ 2%");
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Helper), "+ 5%") << "two skins beyond the first plus row 3";
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Heart), std::to_string(StatusHelper::GetShamanHpStats()));
    EXPECT_EQ(CostColour(tab, ShamanUpgradeType::Heart), engine::Color::White()) << "beads equal to the cost";
    // Helper is at level 3, so row 4 applies: 2 x 4 = 8.
    EXPECT_EQ(Cost(tab, ShamanUpgradeType::Helper), "8");
    profile->Close();
}

TEST_F(UserProfileUpgradeDialogTest, BeadsShortOpenThePurchaseAndMakeNoUpgrade) {
    // One bead less than the 2 that row 1 costs, the closest case that must still be refused.
    model->Currency.UpgradeBead = 1;
    auto* tab = Open();
    tab->OnClickGemUpgrade(0);
    Frames(2);
    auto* shop = registry->PopupBuyUpgradeBead();
    ASSERT_TRUE(shop->IsCanvasActive());
    EXPECT_FALSE(registry->PopupAskShamanUpgrade()->IsCanvasActive());
    EXPECT_EQ(figureSwitches, "-");
    // Set while the shop is open, so that the recolouring on its close already finds 5 beads
    // against a cost of 2.
    model->Currency.UpgradeBead = 5;   // as if bought
    shop->Close();
    Frames(3);
    EXPECT_EQ(figureSwitches, "-+");
    EXPECT_EQ(CostColour(tab, ShamanUpgradeType::Heart), engine::Color::White()) << "costs recoloured";
    // Buying beads does not carry on with the upgrade that was pressed; the player has to press
    // again.
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithBead"), 0);
    EXPECT_EQ(finishes, 0);
    profile->Close();
}

TEST_F(UserProfileUpgradeDialogTest, TheLastLevelBringsMaxAndBothButtonsRefuse) {
    // Exactly the price of the last step: row 20 costs 2 x 20 = 40. Heart at 19 is one step below
    // the top.
    model->Currency.UpgradeBead = 40;
    model->ShamanUpgradeData.Heart = 19;
    model->ShamanUpgradeData.Tanker = 25;   // stored past the table: at its maximum
    backend->responders["ShamanUpgradeWithBead"] = [](const json&) { return Upgraded(20, 25, 0); };
    auto* tab = Open();
    EXPECT_EQ(Cost(tab, ShamanUpgradeType::Heart), "40");
    EXPECT_EQ(Cost(tab, ShamanUpgradeType::Tanker), "MAX");
    // Must be read before the upgrade, since the gain shown later is the difference between the
    // two totals.
    const int hpBefore = StatusHelper::GetShamanHpStats();

    tab->OnClickGemUpgrade(0);
    Frames(2);
    auto* ask = registry->PopupAskShamanUpgrade();
    ASSERT_TRUE(ask->IsCanvasActive()) << "beads equal to the cost open the confirmation";
    EXPECT_EQ(figureSwitches, "-");
    ask->OnClickUpgrade();
    // Enough frames for the request, its reply, the closing popup and the effect that follows.
    Frames(8);
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithBead"), 1);
    EXPECT_EQ(figureSwitches, "-+");
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Cost(tab, ShamanUpgradeType::Heart), "MAX");
    EXPECT_EQ(CostColour(tab, ShamanUpgradeType::Heart), (engine::Color{1, 0.85f, 0.1f, 1}));
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Heart), std::to_string(StatusHelper::GetShamanHpStats()));
    EXPECT_EQ(TextOf(tab, "IncreaseStats_Heart"), "+ " + std::to_string(StatusHelper::GetShamanHpStats() - hpBefore) + " UP!");

    // Type 0 is Heart, which has just reached level 20, and type 2 is Tanker, stored at 25. Both
    // ways of being at the maximum are tried with both buttons.
    for (int type : {0, 2})
        for (bool video : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (video ? " video" : " beads"));
            // The toast keeps its last text, so without clearing it a message from the round
            // before would satisfy the check.
            Control<engine::Text>(toast, "ToastText")->text.clear();
            if (video) tab->OnClickAdsUpgrade(type);
            else tab->OnClickGemUpgrade(type);
            Frames(2);
            EXPECT_EQ(Toast(), Text(StringConstants::CANT_UPGRADE_ANYMORE));
            EXPECT_FALSE(ask->IsCanvasActive());
        }
    // Still the one call from the real upgrade: the four refused presses sent nothing.
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithBead"), 1);
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 0);
    profile->Close();
}

TEST_F(UserProfileUpgradeDialogTest, APastCoolDownShowsZeroNextFrameAndARunningOneRefusesTheVideo) {
    // An end that lies 5 seconds back would give a negative remainder, which has to show as zero.
    model->AdsTime[GameDef::StringDef::ADS_SHAMAN_UPGRADE] = engine::DateTime::UtcNow().Subtract(engine::TimeSpan::FromSeconds(5));
    auto* tab = Open();
    // The time texts are written by the frame update, so one frame must pass after opening.
    Frames(1);
    ASSERT_FALSE(tab->mText_Times.empty());
    for (auto& time : tab->mText_Times) EXPECT_EQ(time->text, "00:00");
    EXPECT_FALSE(tab->RemainTime());
    profile->Close();

    model->AdsTime[GameDef::StringDef::ADS_SHAMAN_UPGRADE] =
        engine::DateTime::UtcNow().Add(engine::TimeSpan::FromSeconds(125.5));
    tab = Open();
    Frames(1);
    EXPECT_EQ(tab->mText_Times[0]->text, "02:05");
    // With a video that would pay out, the running cool-down is the only thing left to stop the
    // claim.
    UseAds(AdsOutcome::Rewarded);
    tab->OnClickAdsUpgrade(1);
    Frames(30);
    EXPECT_EQ(Toast(), Text(StringConstants::ERR_NOT_AVAILABLE_YET));
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 0);
    profile->Close();
}

TEST_F(UserProfileUpgradeDialogTest, ARewardedVideoClaimsOnceAndShowsTheResult) {
    const std::string end = "2030-01-01T00:00:00.000Z";
    // Type 1 is Attacker. The reply brings the new cool-down end together with the levels, and an
    // end in the future is what makes the remaining time true below.
    backend->responders["ShamanUpgradeWithAds"] = [end](const json& body) {
        EXPECT_EQ(body["type"], 1);
        return json{{"AdsTime", {{"ShamanUpgrade", end}}},
                    {"ShamanUpgradeData", {{"Heart", 0}, {"Attacker", 1}, {"Tanker", 0}, {"Helper", 0}}}};
    };
    UseAds(AdsOutcome::Closed);
    auto* tab = Open();
    tab->OnClickAdsUpgrade(1);
    Frames(30);
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 0) << "a video closed early grants nothing";

    UseAds(AdsOutcome::Rewarded);
    // The same button works again at once, because the video closed early started no cool-down.
    tab->OnClickAdsUpgrade(1);
    Frames(30);
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 1);
    auto* result = registry->PopupShamanUpgradeResult();
    ASSERT_TRUE(result->IsCanvasActive());
    // A single "-" also shows that the first, unrewarded video left the figure alone.
    EXPECT_EQ(figureSwitches, "-");
    EXPECT_EQ(model->ShamanUpgradeData.Attacker, 1);
    EXPECT_EQ(Value(tab, ShamanUpgradeType::Attacker), "+ 1%");
    ASSERT_TRUE(tab->RemainTime());
    result->Close();
    Frames(3);
    EXPECT_EQ(figureSwitches, "-+");
    EXPECT_EQ(finishes, 0) << "the video path plays no effect";
    // Checked again after the close, so that dismissing the result cannot have claimed a second
    // time.
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 1);
    profile->Close();
}

TEST_F(UserProfileUpgradeDialogTest, ARefusedVideoClaimEndsAfterItsPopup) {
    // The responder refuses every claim, so a retry would be refused as well and would raise the
    // call count.
    backend->responders["ShamanUpgradeWithAds"] = [](const json&) { return ScriptedBackend::Refusal(50013); };
    UseAds(AdsOutcome::Rewarded);
    auto* tab = Open();
    tab->OnClickAdsUpgrade(3);
    // Twice the frames of the rewarded case, leaving time for a repeated request to show up in the
    // count.
    Frames(60);
    EXPECT_EQ(backend->Calls("ShamanUpgradeWithAds"), 1) << "a refusal is not sent again";
    EXPECT_EQ(networkUi->shown, (std::vector<int>{50013}));
    EXPECT_FALSE(registry->PopupShamanUpgradeResult()->IsCanvasActive());
    EXPECT_EQ(figureSwitches, "");
    // A refusal must also release the tab, or its buttons would stay blocked.
    EXPECT_FALSE(tab->IsBusy());
    profile->Close();
}

}  // namespace
