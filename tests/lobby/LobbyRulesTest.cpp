// The lobby's computed choices: the first page after a battle, the badges and the chapter
// package offered, over the sample tables.
#include <gtest/gtest.h>

#include "LobbyPopupFixture.h"
#include "battle/ModeBattleInfos.h"
#include "data/ChapterPackageRule.h"
#include "lobby/ChapterPackageChoice.h"
#include "lobby/LobbyBadges.h"
#include "lobby/LobbyFirstPage.h"
#include "lobby/TopCurrency.h"

using namespace engine;

namespace {
class LobbyRulesTest : public LobbyPopupTest {};

// The id must exist in the sample table, since the lookup's result is dereferenced directly.
const StageProto& Easy(int id) { return *DataManager::AllStages().Find(id); }
const ReverseProto& EasyReverse(int id) { return *DataManager::AllReverses().Find(id); }

// An offer ending `minutesLeft` from now: 60 is still running, -5 has expired. `bought` marks it
// as purchased whatever its time.
HiddenStoreData Offer(int minutesLeft, bool bought = false) {
    return HiddenStoreData(DateTime::UtcNow().AddMinutes(minutesLeft), bought);
}
}  // namespace

TEST_F(LobbyRulesTest, TheBattleJustPlayedChoosesTheFirstPageAndItsFollowUps) {
    auto stage = std::make_shared<StageBattleInfo>(Easy(1001));
    auto reverse = std::make_shared<ReverseBattleInfo>(EasyReverse(11001));
    auto wave = std::make_shared<InfiniteWaveBattleInfo>();
    auto dungeon = std::make_shared<DailyDungeonBattleInfo>(DataManager::DailyDungeons().EntryAt(0).second);

    // No battle, as on a fresh start, gives the main page.
    EXPECT_EQ(LobbyFirstPage::For(nullptr).page, MainSwipeType::Main);
    stage->FailMoveType = FailMoveType::Deck;
    EXPECT_EQ(LobbyFirstPage::For(stage.get()).page, MainSwipeType::CardSetting);
    reverse->FailMoveType = FailMoveType::Ads;
    auto ads = LobbyFirstPage::For(reverse.get());
    // The ads choice keeps the main page and only raises a flag, while the deck choice above
    // changes the page itself.
    EXPECT_EQ(ads.page, MainSwipeType::Main);
    EXPECT_TRUE(ads.adsPot);
    wave->IsTrialSpeed = true;
    auto endless = LobbyFirstPage::For(wave.get());
    EXPECT_EQ(endless.page, MainSwipeType::Challenge);
    EXPECT_TRUE(endless.infiniteWave && endless.tripleSpeedOffer);
    EXPECT_EQ(LobbyFirstPage::For(dungeon.get()).page, MainSwipeType::Main);
    // The same dungeon object is asked again after the change, so the answer follows the battle's
    // current fields.
    dungeon->GoToStore = true;
    EXPECT_TRUE(LobbyFirstPage::For(dungeon.get()).goToStore);
}

TEST_F(LobbyRulesTest, ABattlesFollowUpsRunOnceUntilTheNextBattle) {
    // The taken battle is remembered in static state, which this fixture does not clear, so the
    // test clears it before and after.
    LobbyFirstPage::ResetTaken();
    auto wave = std::make_shared<InfiniteWaveBattleInfo>();
    EXPECT_TRUE(LobbyFirstPage::TakeFrom(wave).infiniteWave);
    EXPECT_FALSE(LobbyFirstPage::TakeFrom(wave).infiniteWave) << "the lobby again without a battle";
    // A battle already taken is treated like no battle: main page, though an endless wave would
    // choose the challenge page.
    EXPECT_EQ(LobbyFirstPage::TakeFrom(wave).page, MainSwipeType::Main);
    // A second object of the same type counts as a new battle, so what is remembered is the battle
    // itself and not its kind.
    auto next = std::make_shared<InfiniteWaveBattleInfo>();
    EXPECT_TRUE(LobbyFirstPage::TakeFrom(next).infiniteWave);
    LobbyFirstPage::ResetTaken();
}

TEST_F(LobbyRulesTest, TheChallengeBadgeNeedsTheOpenLevelAndAPlayLeft) {
    struct Case {
        int level, plays;
        bool on;
    };
    // Read from the settings table so the cases stay at the boundary if the table changes: the
    // open level itself is enough, one below is not, even with 3 plays left.
    const int open = DataManager::GameSettings().DailyDungeonOpenLevel;
    for (const Case& c : {Case{open, 1, true}, Case{open, 0, false}, Case{open - 1, 3, false}}) {
        model->Level = c.level;
        model->DailyDungeonPlayCount = c.plays;
        EXPECT_EQ(LobbyBadges::Challenge(*model), c.on) << c.level << " " << c.plays;
    }
}

TEST_F(LobbyRulesTest, TheStoreBadgeShowsAnUntakenAccruedRewardOrTheFirstFreeChest) {
    const AccrueProto& first = DataManager::Accrues().EntryAt(0).second;
    // Paying exactly the condition is enough to earn the reward.
    model->AccruePay = first.Condition;
    model->AccrueDatas = {{first.ID, false}};
    EXPECT_TRUE(LobbyBadges::Store(*model));
    // With the reward taken, the accrued part stays off for the rest of the test, so the checks
    // below depend on the chests alone.
    model->AccrueDatas = {{first.ID, true}};
    EXPECT_FALSE(LobbyBadges::Store(*model)) << "no daily summon known";
    model->DailySummon = DailySummonData{};
    EXPECT_TRUE(LobbyBadges::Store(*model)) << "an empty free-chest map counts as untaken";
    model->DailySummon->FreeChest = {{1, false}, {2, true}};
    EXPECT_TRUE(LobbyBadges::Store(*model));
    // Chest 2 is still free here, yet the badge is off: only chest 1 counts.
    model->DailySummon->FreeChest = {{1, true}, {2, false}};
    EXPECT_FALSE(LobbyBadges::Store(*model));
}

TEST_F(LobbyRulesTest, TheChapterOfferIsTheFirstEarnedPackageUnlessAnOfferRuns) {
    auto now = DateTime::Now();
    // Progress into chapter 3 earns the packages of chapters 1 and 2, not that of chapter 3
    // itself. That is why nothing is left below once the first is bought and the second has
    // expired.
    model->UpdateStages({{1060, StageData(60, StageLevel::Easy)}});  // chapter 3
    model->UpdateReverses({});
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::optional<std::string>("Stage 1 Clear Package"));
    model->HiddenStoreData = {{"Stage 1 Clear Package", Offer(0, true)}};
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::optional<std::string>("Stage 2 Clear Package"));
    model->HiddenStoreData["Stage 2 Clear Package"] = Offer(-5);  // expired: passed over
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::nullopt);
    model->HiddenStoreData["Reverse 1 Clear Package"] = Offer(60);  // running: nothing new
    // Reverse progress now earns a package, but a running offer holds back any new choice. Erasing
    // that offer below lets the reverse package through, while the two stage packages stay passed
    // over.
    model->UpdateReverses({{11030, StageData(30, StageLevel::Easy)}});
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::nullopt);
    model->HiddenStoreData.erase("Reverse 1 Clear Package");
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::optional<std::string>("Reverse 1 Clear Package"));
    model->UpdateStages({});
    model->UpdateReverses({});
    // Without any recorded offers, an empty answer can only come from the missing progress.
    model->HiddenStoreData.clear();
    EXPECT_EQ(ChapterPackageChoice::Choose(*model, now), std::nullopt) << "no progress earns nothing";
}

TEST(TopCurrency, TheHeartTimerCountsDownBelowTheMaximumAndNeverShowsANegativeTime) {
    struct Case {
        int hearts;
        float remain;
        const char* text;
    };
    // At or above the maximum of 30 the remaining time is ignored. Below it, 125.6 drops its
    // fraction and gives 2 min 5 s, 3725 = 3600 + 2 * 60 + 5 adds an hours part, and -4 is shown
    // as zero.
    const Case cases[] = {{30, 500, "00:00"},   {31, 500, "00:00"},    {29, 125.6f, "02:05"},
                          {29, 3725, "01:02:05"}, {29, -4, "00:00"}, {29, 0, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(TopCurrency::HeartTimerText(c.hearts, 30, c.remain), c.text) << c.remain;
}
