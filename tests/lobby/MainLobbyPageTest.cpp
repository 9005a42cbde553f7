/*
 * Checks the main lobby page on top of a lobby that has already finished its entry sequence. Tests
 * change the model or the save data, call the page method that redraws the part in question, and
 * then read shown objects, texts, toasts and the names of opened windows. Redrawing matters,
 * because a changed model alone is not expected to alter the page. Requests are answered by the
 * scripted backend and need some frames to complete.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LobbySceneFixture.h"
#include "engine/Random.h"
#include "framework/StringConstants.h"
#include "lobby/MainLobbyRules.h"

using namespace engine;
using nlohmann::json;

namespace {

class MainLobbyPageTest : public LobbySceneTest {
protected:
    // Runs the whole lobby entry first, with the lobby help marked as seen and windows closing at
    // once, so that nothing waits for the player. Afterwards the switch is turned back and the
    // records are emptied: tests then count only their own windows and calls, and close windows
    // themselves with CloseNext.
    MainLobbyPageTest() {
        save.HelpDatas[HelpType::Lobby] = true;
        closeAtOnce = true;
        EnterLobby();
        RunEntry();
        page = panel->LobbyPage();
        closeAtOnce = false;
        opened.clear();
        backend->calls.clear();
    }
    MainLobbyDialog* page = nullptr;
};

// Negative minutes give an offer that has already run out. The end is built from UTC time.
HiddenStoreData Offer(int minutesLeft, bool bought = false) {
    return HiddenStoreData(DateTime::UtcNow().AddMinutes(minutesLeft), bought);
}

}  // namespace

TEST_F(MainLobbyPageTest, TheTalismanChestOpensAtItsNeedOnly) {
    // One short of the need: the button can still be tapped, but it answers with a toast and sends
    // nothing.
    model->TalismanCount = 9;
    page->Open();
    EXPECT_EQ(TextOf(page, "Text_Progress"), "9/10");
    EXPECT_TRUE(Shown(page, "Obj_UntilNextBonus"));
    EXPECT_FALSE(Shown(page, "Obj_CanGetReward"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_GetReward"));
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_POINT));
    EXPECT_EQ(backend->Calls("OpenStarChest"), 0);

    model->TalismanCount = 10;
    backend->responders["OpenStarChest"] = [](const json&) { return json{{"Chest", {{"Id", 101}}}, {"TalismanCount", 0}}; };
    page->Open();
    EXPECT_TRUE(Shown(page, "Obj_CanGetReward"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_GetReward"));
    Frames(5);
    EXPECT_EQ(backend->Calls("OpenStarChest"), 1);
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"Gotcha 101"}));
    // The page keeps the old count while the chest window is open, although the answer already
    // says 0. The new count appears only after CloseNext.
    EXPECT_EQ(TextOf(page, "Text_Progress"), "10/10");
    CloseNext();
    EXPECT_EQ(model->TalismanCount, 0);
    EXPECT_EQ(TextOf(page, "Text_Progress"), "0/10");
}

TEST_F(MainLobbyPageTest, TheUpgradeArrowNeedsTheCheapestNextLevelsBeads) {
    // The number of upgrade rows is also the highest level, so a stat at this level has no next
    // one.
    const int last = static_cast<int>(DataManager::ShamanUpgrades().size());
    struct Case {
        ShamanUpgradeData levels;
        int need;
    };
    // The lowest level decides: 3, 1, 2, 5 costs the 4 beads of going on from level 1. Finished
    // stats are passed over, so three at the top and one at 0 cost 2 again. With all four finished
    // the need is the largest int.
    const Case cases[] = {{{0, 0, 0, 0}, 2},         {{3, 1, 2, 5}, 4},
                          {{last, last, last, 0}, 2}, {{last, last, last, last}, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        model->ShamanUpgradeData = c.levels;
        EXPECT_EQ(page->GetNeedBead(), c.need);
        // A million beads covers any real need but not the largest int, so the arrow stays hidden
        // exactly when nothing is left to upgrade.
        model->Currency.UpgradeBead = 1000000;
        page->OnOffUpgradeArrow();
        EXPECT_EQ(Shown(page, "Obj_ShamanUpgradeArrow"), c.need != std::numeric_limits<int>::max());
    }
}

TEST_F(MainLobbyPageTest, GrowthQuestsOfLaterDaysCountNeitherForTheBadgeNorForHidingTheButton) {
    model->GrowQuestDay = 1;
    // Without day bonuses only the quests themselves decide whether the button stays.
    model->GrowQuestSpecialDatas.clear();
    model->GrowQuests = {{101, {101, 5, true}}, {102, {102, 0, true}}, {103, {103, 0, true}}, {104, {104, 0, true}},
                         {501, {501, 99, false}}};  // day 5: claimable, not yet unlocked
    page->UpdateGrowQuest();
    EXPECT_FALSE(Shown(page, "Obj_GrowUpQuestExclamation"));
    EXPECT_FALSE(Shown(page, "Image_GrowUpQuest")) << "every unlocked quest is taken";

    model->GrowQuests[101].Clear = false;  // reached (5 of 5), not taken
    page->UpdateGrowQuest();
    // A quest that is reached but not taken raises the badge and brings the button back.
    EXPECT_TRUE(Shown(page, "Obj_GrowUpQuestExclamation"));
    EXPECT_TRUE(Shown(page, "Image_GrowUpQuest"));
    // A day bonus not yet taken keeps the button.
    model->GrowQuests[101].Clear = true;
    // All unlocked quests count as taken again, so the open bonus of day 1 is the only reason left
    // to show the button.
    model->GrowQuestSpecialDatas = {{1, false}};
    page->UpdateGrowQuest();
    EXPECT_TRUE(Shown(page, "Image_GrowUpQuest"));
}

TEST_F(MainLobbyPageTest, TheCardLevelQuestsSkipACardNotOwnedAndTheShamanQuestsReadTheUpgradeRows) {
    model->HasCard.clear();
    model->ShamanUpgradeData = {};
    // Late enough that the day holds back neither of the two quests used here.
    model->GrowQuestDay = 3;
    model->GrowQuests = {{103, {103, 0, false}}};  // the card 2000001's level, 5 wanted, card not owned
    EXPECT_FALSE(MainLobbyRules::GrowQuests(*model).claimable);
    model->HasCard[2000001] = CardData(2000001, 0);
    // Exactly the wanted level is enough. The stored progress is still 0, so the check must read
    // the card itself.
    model->HasCard[2000001].Level = 5;
    EXPECT_TRUE(MainLobbyRules::GrowQuests(*model).claimable);
    model->GrowQuests = {{203, {203, 0, false}}};  // shaman hit points, 2 wanted: the Heart row's BuffHp
    // No heart upgrade means the wanted hit points are not met; a single level is enough to meet
    // them.
    model->ShamanUpgradeData.Heart = 0;
    EXPECT_FALSE(MainLobbyRules::GrowQuests(*model).claimable);
    model->ShamanUpgradeData.Heart = 1;
    EXPECT_TRUE(MainLobbyRules::GrowQuests(*model).claimable);
}

TEST_F(MainLobbyPageTest, OfferButtonsShowWhileTheirOffersRunAndASharedButtonKeepsTheLaterOffer) {
    std::map<std::string, DateTime> ends;
    // Stands in for the real button set-up: it shows the button and notes the end by button name,
    // which the next hook hands back. A button that was never set up has the default date as its
    // end.
    LobbyHooks::SetupOfferButton = [&ends](GameObject& button, DateTime end, const std::string&) {
        button.SetActive(true);
        ends[button.Name()] = end;
    };
    LobbyHooks::OfferButtonEnd = [&ends](GameObject& button) { return ends.count(button.Name()) ? ends[button.Name()] : DateTime(); };
    save.HiddenRePopupTime = DateTime::Now().AddDays(1);  // no random re-offer here
    // Two chapter offers share a button: one expired, one running.
    model->HiddenStoreData = {{"Reverse 2 Clear Package", Offer(30)}, {"Stage 3 Clear Package", Offer(-30)},
                              {"Stage", Offer(10, true)}, {"Unknown Offer", Offer(60)}};
    // The running offer must win the shared button whichever of the two is handled first. The
    // "Stage" offer still has time left but is bought, so its button stays hidden, and a name
    // without a button must do no harm.
    page->SetupHiddenStores();
    EXPECT_TRUE(Shown(page, "ChapterPackage"));
    EXPECT_FALSE(Shown(page, "StageButton"));
    EXPECT_FALSE(Shown(page, "SuperValuePackage"));
    // Once the running one is over too, the button goes.
    ends["ChapterPackage"] = DateTime::Now().AddMinutes(-1);
    // Both places are moved into the past, the end noted for the button and the offer in the
    // model, so that neither can keep the button alive.
    model->HiddenStoreData["Reverse 2 Clear Package"] = Offer(-1);
    page->SetupHiddenStores();
    EXPECT_FALSE(Shown(page, "ChapterPackage"));
}

TEST_F(MainLobbyPageTest, WithNoOfferShowingAnUnboughtOfferIsRestoredAtMostEveryThreeDays) {
    // Only the last two offers can be restored; the first is over as well, but already bought.
    model->HiddenStoreData = {{"Stage", Offer(-60, true)}, {"Beginner Package", Offer(-60)},
                              {"Super Value Package 1", Offer(-60)}};
    // Answers with whichever key was asked for, running for another day, so the response fits
    // either choice.
    backend->responders["RestoreHiddenPackage"] = [](const json& body) {
        return json{{"HiddenStore", {{body.value("keyName", ""), {{"Time", DateTime::UtcNow().AddHours(24).ToIso8601()}, {"IsBuy", false}}}}}};
    };
    // The default date lies in the past, which makes a restore due.
    save.HiddenRePopupTime = DateTime();
    engine::Random::Seed(5);
    page->SetupHiddenStores();
    Frames(5);
    ASSERT_EQ(backend->Calls("RestoreHiddenPackage"), 1);
    std::string key = backend->bodies.back().value("keyName", "");
    // The choice between the two is random, so either key is accepted even though the seed is
    // fixed.
    EXPECT_TRUE(key == "Beginner Package" || key == "Super Value Package 1") << key;
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"HiddenPackage " + key}));
    // The waiting time counts from the start of today, not from the present hour.
    EXPECT_EQ(save.HiddenRePopupTime, DateTime::Today().AddDays(3));
    CloseNext();
    // The next date now lies ahead, so a second call sends nothing.
    page->SetupHiddenStores();
    Frames(5);
    EXPECT_EQ(backend->Calls("RestoreHiddenPackage"), 1);

    // Every offer bought: the date still moves on, nothing is sent.
    model->HiddenStoreData = {{"Stage", Offer(-60, true)}};
    save.HiddenRePopupTime = DateTime();
    page->SetupHiddenStores();
    Frames(5);
    EXPECT_EQ(backend->Calls("RestoreHiddenPackage"), 1);
    EXPECT_EQ(save.HiddenRePopupTime, DateTime::Today().AddDays(3));
}

TEST_F(MainLobbyPageTest, TheBannerTurnsEveryThreeSecondsAndItsSlidesLead) {
    EXPECT_EQ(page->PackageIndex(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // 180 frames are three seconds. With three slides the index goes 1, 2, then back to 0 and
        // on to 1.
        Frames(180);
        seen.push_back(page->PackageIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_TRUE(Shown(page, "Obj_PackageInfo_1"));
    EXPECT_FALSE(Shown(page, "Obj_PackageInfo_0"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_PackageInfos"));  // a package slide: the store at its end
    // Gives the swipe to the store page time to finish.
    Frames(20);
    EXPECT_EQ(panel->CurrentSwipeType(), MainSwipeType::Store);
}

TEST_F(MainLobbyPageTest, LockedEntrancesAnswerWithTheirToastsAndOpenOnesOpenTheirWindows) {
    model->Level = 1;
    // No stage is cleared, which locks the reverse entrance, while level 1 locks the PVP entrance.
    // Each toast names its own need: level 7 and stage 5.
    model->UpdateStages({});
    page->Open();
    EXPECT_TRUE(Shown(page, "Obj_OffPVP"));
    EXPECT_TRUE(Shown(page, "Obj_OffReverse"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_PVP"));
    EXPECT_EQ(ToastText(), StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, 7));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_Reverse"));
    EXPECT_EQ(ToastText(), StringTable::GetStringFormatKey(StringConstants::NEED_OVER_STAGE, 5));
    EXPECT_TRUE(opened.empty());
    model->Level = 7;
    // The page shows the higher level only after it is opened again.
    page->Open();
    EXPECT_TRUE(Shown(page, "Obj_OnPVP"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_PVP"));
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_Pot"));
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"PVP", "AdsPot"}));
}

TEST_F(MainLobbyPageTest, BeforeTheLobbyTutorialEndsOnlyTheTutorialPressesThrough) {
    SetTutorialStep(5);
    page->Open();
    // The tap may fail to land or may land without effect; the check fails only if it lands and a
    // window opens.
    EXPECT_FALSE(Tap("MainLobbyDialog/Button_Book") && !opened.empty());
    EXPECT_TRUE(opened.empty());
    // The event alone unlocks the page, without opening it again.
    EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAL_FINISH);
    ASSERT_TRUE(Tap("MainLobbyDialog/Button_Book"));
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"Book"}));
}

TEST_F(MainLobbyPageTest, TheSetUpEndsThoughTheAnimalFigureCannotBeMade) {
    // The set-up already ran in the fixture, so only its outcome is read: a figure that cannot be
    // made leaves a null pointer and a warning with its name, but does not stop the page.
    EXPECT_TRUE(page->IsSetup());
    EXPECT_EQ(page->DecorationFigure(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A_05"));
}
