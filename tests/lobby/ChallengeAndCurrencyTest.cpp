/*
 * Drives the lobby's challenge page, top bar and currency flight inside a scene that has already
 * finished its entry. The fixture enters the lobby before each test and keeps pointers to the
 * challenge page and the flight controller, so tests start from a quiet screen. Page tests write
 * to the model, then open a page or close a window and read the texts back. Flight tests start a
 * burst, let frames pass, and compare the icons that are out with the made and pooled counts.
 */
#include <gtest/gtest.h>

#include "LobbySceneFixture.h"
#include "framework/StringConstants.h"
#include "lobby/CurrencyController.h"

using namespace engine;

namespace {

class LobbyScreensTest : public LobbySceneTest {
protected:
    // The lobby help is marked as seen and windows close by themselves while the entry runs, so
    // nothing waits for a player. Both lists and flags are then reset: tests must close windows
    // with CloseNext, and OpenedNames lists only what the test itself opened.
    LobbyScreensTest() {
        save.HelpDatas[HelpType::Lobby] = true;
        closeAtOnce = true;
        EnterLobby();
        RunEntry();
        closeAtOnce = false;
        opened.clear();
        challenge = panel->ChallengePage();
        flight = CurrencyController::Instance.Get();
    }
    // Icons of the flight that are out (not pooled).
    int Flying() {
        int n = 0;
        auto* parent = GameObject::Find("CurrencyController");
        // Searches the whole subtree, since an icon in flight may hang under the controller or
        // under one of the two counters walked below. Icons of other currencies are found only
        // while they are under the controller.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (auto* icon = o.GetComponent<CurrencyMove>(); icon && icon->IsFlying()) ++n;
            for (auto& c : o.Children()) walk(*c);
        };
        walk(*parent);
        for (const char* counter : {"MainRootPanel/Profile/TopCurrency/Obj_Gold", "MainRootPanel/Profile/TopCurrency/Obj_Gem"})
            if (auto* t = GameObject::Find("MainCanvas")->transform().Find(counter)) walk(t->gameObject());
        return n;
    }
    MainChallengeDialog* challenge = nullptr;
    CurrencyController* flight = nullptr;
};

}  // namespace

TEST_F(LobbyScreensTest, TheChallengePageShowsPlaysLeftInRedWhenNoneAndItsBadgeOnlyFromTheOpenLevel) {
    const auto& settings = DataManager::GameSettings();
    // The level is exactly the opening one, so only the missing plays can hide the badge here.
    // Later the two plays stay and the level drops by one, which isolates the level check.
    model->Level = settings.DailyDungeonOpenLevel;
    model->DailyDungeonPlayCount = 0;
    challenge->Open();
    auto* plays = Control<Text>(challenge, "Text_DailyDungeonTodayPlay");
    EXPECT_EQ(plays->text, StringTable::GetStringFormatKey(StringConstants::REMAIN_COUNT,
                                                           "0/" + std::to_string(settings.DailyDungeonPlayCount)));
    EXPECT_EQ(plays->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(Shown(challenge, "Obj_ChallengeExclamationMark"));
    model->DailyDungeonPlayCount = 2;
    challenge->Open();
    EXPECT_EQ(plays->color, Color::White());
    EXPECT_TRUE(Shown(challenge, "Obj_ChallengeExclamationMark"));
    model->Level = settings.DailyDungeonOpenLevel - 1;
    challenge->Open();
    EXPECT_FALSE(Shown(challenge, "Obj_ChallengeExclamationMark"));
}

TEST_F(LobbyScreensTest, TheChallengePagesTextsFollowWhatItsWindowsChanged) {
    model->Level = 1;  // this entrance checks no level
    model->Currency.PVPTicket = 5;
    model->TodayInfiniteWaveClearCount = 0;
    ASSERT_TRUE(Tap("Button_Challenge"));  // the strip moves the page onto the screen
    EXPECT_EQ(TextOf(challenge, "Text_PVPRemainCount"), "5/" + std::to_string(DataManager::GameSettings().PVPTicketRecharge));
    EXPECT_EQ(TextOf(challenge, "Text_InfiniteWaveTodayReward"), StringTable::GetString(StringConstants::CAN_GET_TODAY_REWARD));

    ASSERT_TRUE(Tap("MainChallengeDialog/Button_ChallengePVP"));
    // The ticket count changes while the window is open, and closing the window is what brings the
    // page's text up to date. The page is not opened again in between.
    model->Currency.PVPTicket = 4;
    CloseNext();
    EXPECT_EQ(TextOf(challenge, "Text_PVPRemainCount").substr(0, 2), "4/");
    ASSERT_TRUE(Tap("MainChallengeDialog/Button_InfiniteWave"));
    // A count of 0 gave the text for a reward still to be had; -1 must give the one for a reward
    // already taken.
    model->TodayInfiniteWaveClearCount = -1;
    CloseNext();
    EXPECT_EQ(TextOf(challenge, "Text_InfiniteWaveTodayReward"), StringTable::GetString(StringConstants::ALREADY_GET_TODAY_REWARD));
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"PVP", "InfiniteWave"}));
}

TEST_F(LobbyScreensTest, TheTopBarShowsTheWalletAndLeadsToTheStore) {
    // Free and paid cash are shown as one sum, 30 + 12 = 42. One frame is enough for the bar to
    // take over the new wallet.
    model->Currency.FreeCash = 30;
    model->Currency.PayCash = 12;
    model->Currency.Gold = 500;
    model->Currency.Heart = 7;
    Frames(1);
    EXPECT_EQ(TextOf(panel, "Text_Cash"), "42");
    EXPECT_EQ(TextOf(panel, "Text_Gold"), "500");
    EXPECT_EQ(TextOf(panel, "Text_Heart"), "7");
    ASSERT_TRUE(Tap("TopCurrency/Obj_Gem"));
    // The swipe to the store page gets 20 frames before the page and its position are read. The
    // heart counter, in contrast, opens a window.
    Frames(20);
    EXPECT_EQ(panel->CurrentSwipeType(), MainSwipeType::Store);
    EXPECT_FLOAT_EQ(dynamic_cast<TestPage*>(panel->Page(MainSwipeType::Store))->normalized, 0.1f);
    ASSERT_TRUE(Tap("TopCurrency/Obj_Heart"));
    EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"HeartRecharge"}));
}

TEST_F(LobbyScreensTest, ABurstLaunchesItsIconsOneAfterAnotherAndTheyLandBackInThePool) {
    ASSERT_TRUE(flight);
    // With true the burst is a single icon, so one is made and, after landing, one is pooled.
    flight->Play(CurrencyType::Gold, true);
    Frames(1);
    EXPECT_EQ(flight->MadeCount(), 1u);
    Frames(300);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(flight->PooledCount(), 1u);

    flight->Play(CurrencyType::Gold, false);
    std::vector<int> flying;
    // Samples are taken after 0, 9, 18, 27 and 36 frames, and each must be higher than the one
    // before. The burst has 15 icons; the pooled one is taken first, so the made count ends at 15
    // and not 16.
    for (int i = 0; i < 45; i += 9) {
        flying.push_back(Flying());
        Frames(9);
    }
    EXPECT_EQ(flight->MadeCount(), 15u) << "the landed icon is used again";
    for (std::size_t i = 1; i < flying.size(); ++i) EXPECT_GT(flying[i], flying[i - 1]) << "launched over time";
    Frames(300);
    EXPECT_EQ(flight->PooledCount(), 15u);
}

TEST_F(LobbyScreensTest, OverlappingBurstsEachLaunchTheirOwnIconsAndIconsWithoutACounterGoBack) {
    // Two bursts of three overlap. After 12 frames all six icons must be out, which fails if the
    // second burst replaces the first or shares its icons.
    flight->Play(CurrencyType::Gem, 3);
    flight->Play(CurrencyType::Gold, 3);
    Frames(12);
    EXPECT_EQ(Flying(), 6);
    Frames(300);
    EXPECT_EQ(flight->PooledCount(), 6u);
    flight->Play(CurrencyType::HonorBell, 4);
    Frames(1);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(flight->PooledCount(), 6u) << "the pool's icons went out and came back at once";
}

TEST_F(LobbyScreensTest, AnIconAtOrAboveItsTargetsCentreLineLandsAtOnceAndNoneStaysOutPastFourSeconds) {
    // A target at the bottom of the screen: icons start around the middle, above it.
    auto* canvas = GameObject::Find("MainCanvas");
    auto& low = *GameObject::Create("LowTarget", canvas).get();
    auto* rect = low.AddComponent<RectTransform>();
    rect->sizeDelta = {50, 50};
    rect->SetAnchoredPosition({0, -600});
    auto* icon = flight->CreateOrGetSlot();
    ASSERT_TRUE(icon);
    // No frame passes between Play and the check, so the landing has to happen inside Play itself.
    icon->Play(CurrencyType::Gold, rect);
    EXPECT_FALSE(icon->IsFlying());

    auto* gold = flight->TargetOf(CurrencyType::Gold);
    icon = flight->CreateOrGetSlot();
    icon->Play(CurrencyType::Gold, gold);
    EXPECT_TRUE(icon->IsFlying());
    // Taking sixty frames to a second, four seconds are 240 frames; one more puts the check just
    // past the limit.
    Frames(241);
    EXPECT_FALSE(icon->IsFlying());
}
