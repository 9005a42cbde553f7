/*
 * Copies backend answers about battles into the player's model. Each Apply, directly or through
 * ApplyEnd, asks Model for the UserManager and returns an empty coroutine when it gets null, so
 * nothing is written then. Money and hearts arrive as totals that replace the model's values; the
 * gains sent beside them are not added. Where a notice goes out for quests, the pass or grow
 * quests, the new data is stored first. Answers that bring cards finish by returning MergeCards'
 * coroutine, once their other values are in place.
 */
#include "backend/ResponseBattles.h"

#include "backend/ResponseApply.h"

using namespace response;

engine::Coroutine ResponseBattleStart::Apply() {
    UserManager* m = Model("ResponseBattleStart");
    if (!m) return {};
    // Assigned whole instead of through IfPresent, so an answer without a seed does not leave the
    // previous battle's seed behind.
    m->BattleSeed = BattleSeed;
    m->Currency.Heart = Heart;
    m->DailyQuest = QuestData;
    IfPresent(StageItems, m->StageItems);
    if (ShamanPassData) {
        // PassSlide is given the model and not the answer's map, so the map has to be stored
        // before the call.
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    IfPresent(AchievementData, m->Achivements);
    // Works from the model's stored quests, and runs after the pass and achievements are written.
    if (m->DailyQuest) QuestSlide(*m->DailyQuest);
    return {};
}

// Shared body of both stage endings. The flag picks the name given to Model, the record set that
// Stages updates, and whether grow quests raise their event.
engine::Coroutine ResponseBattleEnd::ApplyEnd(bool reverse) {
    UserManager* m = Model(reverse ? "ResponseReverseBattleEnd" : "ResponseBattleEnd");
    if (!m) return {};
    m->NewGetCardCount = NewGetCardCount;
    if (Stages) {
        if (reverse) m->UpdateReverses(*Stages);
        else m->UpdateStages(*Stages);
    }
    if (QuestData) {
        m->DailyQuest = *QuestData;
        QuestSlide(*QuestData);
    }
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        // GrowEvent carries no data, so the quests are stored first. A normal stage stores them
        // without the event.
        if (reverse) GrowEvent();
    }
    // With 500 gold in the model, GetGold 120 and Gold 620 give 620. If Gold is left out the model
    // stays at 500, whatever GetGold says.
    IfPresent(Gold, m->Currency.Gold);
    IfPresent(FreeCash, m->Currency.FreeCash);
    IfPresent(TalismanCount, m->TalismanCount);
    IfPresent(Heart, m->Currency.Heart);
    IfPresent(Exp, m->CurrentExp);   // a level-up may land on experience 0
    IfPresent(Level, m->Level);
    IfPresent(AchievementData, m->Achivements);
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseBattleEnd::Apply() { return ApplyEnd(false); }
engine::Coroutine ResponseReverseBattleEnd::Apply() { return ApplyEnd(true); }

engine::Coroutine ResponseEndDailyDungeonBattle::Apply() {
    UserManager* m = Model("ResponseEndDailyDungeonBattle");
    if (!m) return {};
    // These totals are plain ints, where 0 cannot tell a missing total from an empty wallet, so
    // the gain is passed along with the total.
    IfGranted(GetGold, Gold, m->Currency.Gold);
    IfGranted(GetFreeCash, FreeCash, m->Currency.FreeCash);
    IfPresent(GrowQuestData, m->GrowQuests);
    m->DailyDungeonPlayCount = RemainCount;
    m->Achivements = AchievementData;
    return {};
}

engine::Coroutine ResponseInfiniteWaveBattleEnd::Apply() {
    UserManager* m = Model("ResponseInfiniteWaveBattleEnd");
    if (!m) return {};
    // The best wave can rise but not fall: with 30 stored, a run of 25 leaves 30. Today's count
    // would go from 10 to 25 in that run, while -1 stays -1 even though it is below 25.
    if (Wave > m->MaxInfiniteWave) m->MaxInfiniteWave = Wave;
    // A negative count means today's reward was taken; it stays so.
    if (m->TodayInfiniteWaveClearCount >= 0 && m->TodayInfiniteWaveClearCount < Wave) m->TodayInfiniteWaveClearCount = Wave;
    if (Quest) {
        m->DailyQuest = *Quest;
        QuestSlide(*Quest);
    }
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    return {};
}

engine::Coroutine ResponseStartPVPBattle::Apply() {
    UserManager* m = Model("ResponseStartPVPBattle");
    if (!m) return {};
    m->BattleSeed = BattleSeed;
    m->Currency.PVPTicket = PvPTicket;
    // The pass is stored without a PassSlide here, unlike in the battle endings.
    IfPresent(ShamanPassData, m->ShamanPassData);
    return {};
}

engine::Coroutine ResponseEndPVPBattle::Apply() {
    UserManager* m = Model("ResponseEndPVPBattle");
    if (!m) return {};
    m->PVPRecordData = PVPRecord;
    m->PvPPoint = PvPPoint;
    m->Currency.Gold = Gold;
    m->GrowQuests = GrowQuestData;
    return {};
}

engine::Coroutine ResponseStageAutoClear::Apply() {
    UserManager* m = Model("ResponseStageAutoClear");
    if (!m) return {};
    m->NewGetCardCount = NewGetCardCount;
    if (QuestData) {
        m->DailyQuest = *QuestData;
        QuestSlide(*QuestData);
    }
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    // Hearts are a required total in a sweep and are always overwritten; gold, experience and
    // level are taken when present.
    m->Currency.Heart = Heart;
    IfPresent(Gold, m->Currency.Gold);
    IfPresent(Exp, m->CurrentExp);
    IfPresent(Level, m->Level);
    IfPresent(AchievementData, m->Achivements);
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        GrowEvent();
    }
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseStartInfiniteWave::Apply() {
    UserManager* m = Model("ResponseStartInfiniteWave");
    if (m) m->BattleSeed = BattleSeed;
    if (m && Heart) m->Currency.Heart = *Heart;
    return {};
}

engine::Coroutine ResponseContinueGameWithGem::Apply() {
    UserManager* m = Model("ResponseContinueGameWithGem");
    if (!m) return {};
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    return {};
}

engine::Coroutine ResponseGetRewardDouble::Apply() {
    UserManager* m = Model("ResponseGetRewardDouble");
    if (!m) return {};
    IfPresent(Gold, m->Currency.Gold);
    IfPresent(FreeCash, m->Currency.FreeCash);
    IfPresent(Heart, m->Currency.Heart);
    m->Achivements = AchievementData;
    m->NewGetCardCount = NewGetCardCount;
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseGetStageItemsWithAds::Apply() {
    UserManager* m = Model("ResponseGetStageItemsWithAds");
    if (!m) return {};
    m->StageItems = StageItems;
    m->AdsTime = AdsTime;
    return {};
}

engine::Coroutine ResponseBuyStageItems::Apply() {
    UserManager* m = Model("ResponseBuyStageItems");
    if (!m) return {};
    m->StageItems = StageItems;
    m->Currency.Gold = Gold;
    return {};
}
