/*
 * Copies backend answers about cards, the shaman and skins into the player's model. Each Apply
 * fetches the UserManager and does nothing further when it is null. Currencies are overwritten
 * with the answer's totals. Quests, pass and grow quests are stored before their slide or event,
 * since PassSlide reads from the model and GrowEvent carries no data. The card merge comes last,
 * and synthesis hands its coroutine back to the caller.
 */
#include "backend/ResponseCards.h"

#include "backend/ResponseApply.h"

using namespace response;

engine::Coroutine ResponseUpgrade::Apply() {
    UserManager* m = Model("ResponseUpgrade");
    if (!m) return {};
    m->Currency.Gold = Gold;
    m->DailyQuest = QuestData;
    QuestSlide(QuestData);
    m->CurrentExp = Exp;
    m->Level = Level;
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    IfPresent(AchievementData, m->Achivements);
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        GrowEvent();
    }
    // Builds a one-entry map keyed by the card's own ID, so a card with ID 7 is passed as {7:
    // Card}. The ID must therefore be filled in by the answer.
    m->UpdateCards({{Card.ID, Card}});
    return {};
}

engine::Coroutine ResponseDoSynthesis::Apply() {
    UserManager* m = Model("ResponseDoSynthesis");
    if (!m) return {};
    // Gold may be missing from a synthesis answer, while an upgrade always overwrites it.
    IfPresent(Gold, m->Currency.Gold);
    m->NewGetCardCount = NewGetCardCount;
    m->DailyQuest = Quest;
    QuestSlide(Quest);
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        GrowEvent();
    }
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseNewGetCardReward::Apply() {
    UserManager* m = Model("ResponseNewGetCardReward");
    if (!m) return {};
    m->Currency.FreeCash = FreeCash;
    m->NewGetCardCount = NewGetCardCount;
    return {};
}

engine::Coroutine ResponseShamanUpgradeWithBead::Apply() {
    UserManager* m = Model("ResponseShamanUpgradeWithBead");
    if (!m) return {};
    m->ShamanUpgradeData = ShamanUpgradeData;
    m->Currency.UpgradeBead = UpgradeBead;
    // Achievements are replaced outright here, but grow quests are touched, and their event
    // raised, when the answer has them.
    m->Achivements = AchievementData;
    if (GrowQuestData) {
        m->GrowQuests = *GrowQuestData;
        GrowEvent();
    }
    return {};
}

engine::Coroutine ResponseShamanUpgradeWithAds::Apply() {
    UserManager* m = Model("ResponseShamanUpgradeWithAds");
    if (!m) return {};
    m->AdsTime = AdsTime;
    m->ShamanUpgradeData = ShamanUpgradeData;
    return {};
}

engine::Coroutine ResponseBuyUpgradeBead::Apply() {
    UserManager* m = Model("ResponseBuyUpgradeBead");
    if (!m) return {};
    m->Currency.UpgradeBead = UpgradeBead;
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    return {};
}

engine::Coroutine ResponseGetFreeBeadWithAds::Apply() {
    UserManager* m = Model("ResponseGetFreeBeadWithAds");
    if (!m) return {};
    m->AdsTime = AdsTime;
    m->Currency.UpgradeBead = UpgradeBead;
    return {};
}

engine::Coroutine ResponseApplySkin::Apply() {
    UserManager* m = Model("ResponseApplySkin");
    if (!m) return {};
    // The whole skin map is replaced, so an entry missing from the answer does not survive in the
    // model.
    m->HasSkin = SkinData;
    return {};
}

engine::Coroutine ResponseBuySkinColor::Apply() {
    UserManager* m = Model("ResponseBuySkinColor");
    if (!m) return {};
    m->HasSkin = SkinData;
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    return {};
}
