/*
 * Applies the answers that open chests. Each Apply fetches the model, stops on null, writes the
 * chest's totals, stores and announces the daily quests, and returns the merge of the chest's
 * cards as its last step. Answers derived from ResponseOpenChest build this from its three
 * protected steps, while the independent ones call ChestTotals and MergeCards themselves. What
 * lies between differs by answer: achievements, pass, ad times, wallet or grow quests.
 */
#include "backend/ResponseChests.h"

#include "backend/ResponseApply.h"

using namespace response;

namespace {

// Steps shared by every chest answer: the totals present, then the new-card count.
void ChestTotals(UserManager& m, const ChestData& chest) {
    // Gold and gems are optional in a chest, so a chest without them leaves the wallet alone; the
    // card count is written each time.
    IfPresent(chest.Gold, m.Currency.Gold);
    IfPresent(chest.FreeCash, m.Currency.FreeCash);
    m.NewGetCardCount = chest.NewGetCardCount;
}

}  // namespace

// Lets derived answers reach the file-local helper, which the independent answers call directly
// with their own Chest.
void ResponseOpenChest::ApplyChestTotals(UserManager& m) const { ChestTotals(m, Chest); }

void ResponseOpenChest::ApplyQuestAchievementPass(UserManager& m) const {
    m.DailyQuest = Quest;
    QuestSlide(Quest);
    IfPresent(AchievementData, m.Achivements);
    if (ShamanPassData) {
        m.ShamanPassData = *ShamanPassData;
        PassSlide(m);
    }
}

engine::Coroutine ResponseOpenChest::ApplyChestCards(UserManager& m) const { return MergeCards(m, Chest.Cards); }

engine::Coroutine ResponseOpenChest::Apply() {
    UserManager* m = Model("ResponseOpenChest");
    if (!m) return {};
    ApplyChestTotals(*m);
    ApplyQuestAchievementPass(*m);
    return ApplyChestCards(*m);
}

engine::Coroutine ResponseOpenDailyQuestChest::Apply() {
    UserManager* m = Model("ResponseOpenDailyQuestChest");
    if (!m) return {};
    ApplyChestTotals(*m);
    ApplyQuestAchievementPass(*m);
    // Stored without GrowEvent, unlike in the ads chest.
    IfPresent(GrowQuestData, m->GrowQuests);
    return ApplyChestCards(*m);
}

engine::Coroutine ResponseOpenFirstFailChest::Apply() {
    UserManager* m = Model("ResponseOpenFirstFailChest");
    if (!m) return {};
    ApplyChestTotals(*m);
    ApplyQuestAchievementPass(*m);
    // Set from the kind of answer alone, as no member carries it.
    m->IsFirstFail = true;
    return ApplyChestCards(*m);
}

engine::Coroutine ResponseOpenStarChest::Apply() {
    UserManager* m = Model("ResponseOpenStarChest");
    if (!m) return {};
    ApplyChestTotals(*m);
    // A required total, written even when it is 0.
    m->TalismanCount = TalismanCount;
    ApplyQuestAchievementPass(*m);
    return ApplyChestCards(*m);
}

engine::Coroutine ResponseOpenShamanPassChest::Apply() {
    UserManager* m = Model("ResponseOpenShamanPassChest");
    if (!m) return {};
    ChestTotals(*m, Chest);
    m->DailyQuest = Quest;
    QuestSlide(Quest);
    // This answer has no pass member and its achievements are required, so the shared quest,
    // achievement and pass step does not fit.
    m->Achivements = AchievementData;
    return MergeCards(*m, Chest.Cards);
}

engine::Coroutine ResponseFreeGift::Apply() {
    UserManager* m = Model("ResponseFreeGift");
    if (!m) return {};
    ChestTotals(*m, Chest);
    // The answer sends the step as a number and the model holds an enum, hence the cast.
    m->TutorialStep = static_cast<::TutorialStep>(Tutorial);
    m->DailyQuest = QuestData;
    QuestSlide(QuestData);
    m->Achivements = AchievementData;
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    return MergeCards(*m, Chest.Cards);
}

engine::Coroutine ResponseAdsChest::Apply() {
    UserManager* m = Model("ResponseAdsChest");
    if (!m) return {};
    ChestTotals(*m, Chest);
    m->DailyQuest = QuestData;
    QuestSlide(QuestData);
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    // The whole map of ad times is replaced by the answer's.
    m->AdsTime = AdsTime;
    IfPresent(AchievementData, m->Achivements);
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        GrowEvent();
    }
    return MergeCards(*m, Chest.Cards);
}

engine::Coroutine ResponseGetChargeChest::Apply() {
    UserManager* m = Model("ResponseGetChargeChest");
    if (!m) return {};
    ChestTotals(*m, Chest);
    // Must follow ChestTotals, which may just have written Chest.FreeCash to the same field. If
    // the chest says 300 and the answer 250, the model ends at 250.
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    m->DailyQuest = QuestData;
    QuestSlide(QuestData);
    m->Achivements = AchievementData;
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    IfPresent(GrowQuestData, m->GrowQuests);
    return MergeCards(*m, Chest.Cards);
}

engine::Coroutine ResponseGetFreeChest::Apply() {
    UserManager* m = Model("ResponseGetFreeChest");
    if (!m) return {};
    ChestTotals(*m, Chest);
    // Stored before the quest and pass slides, so the summon data is current when they run.
    m->DailySummon = DailySummon;
    m->DailyQuest = QuestData;
    QuestSlide(QuestData);
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    IfPresent(AchievementData, m->Achivements);
    return MergeCards(*m, Chest.Cards);
}
