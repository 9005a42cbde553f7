/*
 * Copies quest, pass, reward and account answers into the player model. Each Apply first asks
 * Model for the UserManager and changes nothing when there is none. Currency amounts in the
 * answers are finished totals, so they replace the old values and are not added to them. Optional
 * members leave the model alone when the answer lacks them, while plain members are written each
 * time. Answers that bring cards set the other fields first and then return the MergeCards
 * coroutine to the caller; the rest return an empty one.
 */
#include "backend/ResponseQuests.h"

#include "backend/PlayerModelServices.h"
#include "backend/ResponseApply.h"
#include "data/DataManager.h"
#include "engine/Log.h"

using namespace response;

namespace {

// The free gems, gold and hearts present, beads only when some were granted.
void RewardTotals(UserManager& m, const std::optional<int>& freeCash, const std::optional<int>& gold,
                  const std::optional<int>& heart, int getBead, int bead) {
    // A present 0 counts: Gold sent as 0 empties the gold, while a missing Gold keeps the old
    // amount.
    IfPresent(freeCash, m.Currency.FreeCash);
    IfPresent(gold, m.Currency.Gold);
    IfPresent(heart, m.Currency.Heart);
    // The granted amount is only the condition. With getBead 3 and bead 12 the model gets 12; with
    // getBead 0 the bead total is ignored.
    IfGranted(getBead, bead, m.Currency.UpgradeBead);
}

}  // namespace

// Mixes values from the answer with plain local resets: the pay package flag and today's
// endless-wave count are cleared here without asking the answer.
engine::Coroutine ResponseUpdateInit::Apply() {
    UserManager* m = Model("ResponseUpdateInit");
    if (!m) return {};
    engine::Log::Message("Success = " + UpdateTime.ToIso8601());
    engine::DateTime local = UpdateTime.ToLocalTime();
    // The login-time hook may be unset. It gets the same local time that is stored as RefreshTime.
    if (PlayerModelServices::SetLastLoginTime) PlayerModelServices::SetLastLoginTime(local);
    m->RefreshTime = local;
    m->DailyQuest = Quest;
    m->DailySummon = Data;
    m->IsBuyDailyPayPackage = false;
    // Only the achievements are taken from the login reward here; its currency totals and cards
    // are not copied into the model.
    if (Reward) m->Achivements = Reward->AchievementData;
    m->TodayInfiniteWaveClearCount = 0;
    m->DailyDungeonPlayCount = DailyDungeonRemainCount;
    IfPresent(ShamanPassData, m->ShamanPassData);
    // Tickets refill to the game setting whatever the answer says.
    m->Currency.PVPTicket = DataManager::GameSettings().PVPTicketRecharge;
    m->GrowQuestDay = GrowQuestDay;
    IfPresent(GrowQuestData, m->GrowQuests);
    return {};
}

engine::Coroutine ResponseUpdateTutorial::Apply() {
    UserManager* m = Model("ResponseUpdateTutorial");
    if (!m) return {};
    // The number becomes the enum value directly, so the enum's numbering has to match what the
    // backend sends.
    m->TutorialStep = static_cast<::TutorialStep>(Tutorial);
    return {};
}

engine::Coroutine ResponseGetDailyQuest::Apply() {
    UserManager* m = Model("ResponseGetDailyQuest");
    if (!m) return {};
    m->DailyQuest = Quest;
    IfPresent(AchievementData, m->Achivements);
    // ResultFreeCash and ResultGold are the totals. With GetGold 50 and ResultGold 1050 the model
    // ends at 1050, and GetGold is not read.
    RewardTotals(*m, ResultFreeCash, ResultGold, Heart, GetBead, UpgradeBead);
    return {};
}

engine::Coroutine ResponseUpdateDailyQuest::Apply() {
    UserManager* m = Model("ResponseUpdateDailyQuest");
    if (!m) return {};
    IfPresent(FreeCash, m->Currency.FreeCash);
    IfPresent(PayCash, m->Currency.PayCash);
    m->DailyQuest = Quest;
    // Called once the model already holds the new quests, so both work from the same data.
    QuestSlide(Quest);
    return {};
}

engine::Coroutine ResponseGetGrowQuestItem::Apply() {
    UserManager* m = Model("ResponseGetGrowQuestItem");
    if (!m) return {};
    RewardTotals(*m, FreeCash, Gold, Heart, GetBead, UpgradeBead);
    IfPresent(SkinData, m->HasSkin);
    IfPresent(GrowQuestData, m->GrowQuests);
    IfPresent(GrowQuestSpecialData, m->GrowQuestSpecialDatas);
    // Set before the return below, so the count is in place when the card merge is created.
    m->NewGetCardCount = NewGetCardCount;
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseGetAchievementItem::Apply() {
    UserManager* m = Model("ResponseGetAchievementItem");
    if (!m) return {};
    RewardTotals(*m, FreeCash, Gold, Heart, GetBead, UpgradeBead);
    m->NewGetCardCount = NewGetCardCount;
    IfPresent(AchievementData, m->Achivements);
    IfPresent(SkinData, m->HasSkin);
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseGetShamanPassItem::Apply() {
    UserManager* m = Model("ResponseGetShamanPassItem");
    if (!m) return {};
    RewardTotals(*m, FreeCash, Gold, Heart, GetBead, UpgradeBead);
    IfPresent(SkinData, m->HasSkin);
    // Quests, pass data and achievements are not optional in this answer, so all three replace the
    // model's copies each time.
    m->DailyQuest = Quest;
    m->ShamanPassData = ShamanPassData;
    m->NewGetCardCount = NewGetCardCount;
    m->Achivements = AchievementData;
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseGetInfiniteWaveItem::Apply() {
    UserManager* m = Model("ResponseGetInfiniteWaveItem");
    if (!m) return {};
    RewardTotals(*m, FreeCash, Gold, Heart, GetBead, UpgradeBead);
    m->DailyQuest = Quest;
    QuestSlide(Quest);
    m->InfiniteWaveData = InfiniteWaveData;
    m->NewGetCardCount = NewGetCardCount;
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        // PassSlide is given only the model, so the new pass data must be stored before the call.
        // Without pass data in the answer there is no slide.
        PassSlide(*m);
    }
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseGetTodayInfiniteWaveReward::Apply() {
    UserManager* m = Model("ResponseGetTodayInfiniteWaveReward");
    if (!m) return {};
    m->TodayInfiniteWaveClearCount = TodayInfiniteWaveClearCount;
    m->Currency.FreeCash = FreeCash;
    IfPresent(GrowQuestData, m->GrowQuests);
    return {};
}

engine::Coroutine ResponseGetInfiniteWaveResultReward::Apply() {
    UserManager* m = Model("ResponseGetInfiniteWaveResultReward");
    if (!m) return {};
    // The reward record may not exist yet, and writing through an empty optional is undefined, so
    // a default one is created before it is marked as taken.
    if (!m->InfiniteWaveRankReward) m->InfiniteWaveRankReward.emplace();
    m->InfiniteWaveRankReward->IsGet = true;
    m->Currency.FreeCash = FreeCash;
    return {};
}

engine::Coroutine ResponseGetInitPVPResultReward::Apply() {
    UserManager* m = Model("ResponseGetInitPVPResultReward");
    if (!m) return {};
    m->Currency.FreeCash = FreeCash;
    m->Currency.HonorBell = Bell;
    return {};
}

engine::Coroutine ResponseSpecialDailyRewardDouble::Apply() {
    UserManager* m = Model("ResponseSpecialDailyRewardDouble");
    if (!m) return {};
    m->NewGetCardCount = NewGetCardCount;
    RewardTotals(*m, FreeCash, Gold, Heart, GetBead, UpgradeBead);
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseChangeNickname::Apply() {
    UserManager* m = Model("ResponseChangeNickname");
    if (!m) return {};
    m->Currency.PayCash = PayCash;
    m->Currency.FreeCash = FreeCash;
    // The backend keeps the change until a rename spends it, so a refused name costs nothing more.
    m->HasNicknameChangeCredit = true;
    return {};
}

engine::Coroutine ResponseUpdateDeck::Apply() {
    UserManager* m = Model("ResponseUpdateDeck");
    if (!m) return {};
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        // Raised only when grow quests arrived, and after they are stored, so listeners that read
        // the model find the new ones.
        GrowEvent();
    }
    return {};
}
