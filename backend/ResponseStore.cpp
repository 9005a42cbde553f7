/*
 * Copies store, currency and purchase answers into the player model. Each Apply stops without
 * changes when Model finds no UserManager. Currency values are new totals, written in one of three
 * ways: directly when the member is a plain number, only if present when it is optional, or only
 * if the matching gain says something was granted. Where cards are involved, the other fields are
 * set first and the card coroutine is returned to the caller.
 */
#include "backend/ResponseStore.h"

#include "backend/ResponseApply.h"

using namespace response;

engine::Coroutine ResponseBuyGold::Apply() {
    UserManager* m = Model("ResponseBuyGold");
    if (!m) return {};
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    m->Currency.Gold = Gold;
    // The achievements are swapped in whole, not merged.
    m->Achivements = AchievementData;
    return {};
}

engine::Coroutine ResponseBuyDailySummon::Apply() {
    UserManager* m = Model("ResponseBuyDailySummon");
    if (!m) return {};
    m->Currency.Gold = Gold;
    m->DailySummon = DailySummon;
    m->DailyQuest = QuestData;
    // The slide gets the quests from the answer itself, while PassSlide below reads the model, so
    // only the pass data has to be stored before its slide.
    QuestSlide(QuestData);
    m->NewGetCardCount = NewGetCardCount;
    if (ShamanPassData) {
        m->ShamanPassData = *ShamanPassData;
        PassSlide(*m);
    }
    // Goes to UpdateCards directly, not through MergeCards like the other answers with cards.
    return m->UpdateCards(Card);
}

engine::Coroutine ResponseUpdateDailySummonForAds::Apply() {
    UserManager* m = Model("ResponseUpdateDailySummonForAds");
    if (!m) return {};
    m->DailySummon = SummonData;
    m->AdsTime = AdsTime;
    return {};
}

engine::Coroutine ResponseBuyBellItem::Apply() {
    UserManager* m = Model("ResponseBuyBellItem");
    if (!m) return {};
    IfPresent(FreeCash, m->Currency.FreeCash);
    IfPresent(Gold, m->Currency.Gold);
    IfPresent(Heart, m->Currency.Heart);
    // Beads follow the gain, unlike the three currencies above, which follow presence.
    IfGranted(GetBead, UpgradeBead, m->Currency.UpgradeBead);
    IfPresent(SkinData, m->HasSkin);
    IfPresent(ShamanPassData, m->ShamanPassData);
    IfPresent(AchievementData, m->Achivements);
    // Without quests in the answer the current ones stay; no slide is started either way.
    if (Quest) m->DailyQuest = *Quest;
    m->NewGetCardCount = NewGetCardCount;
    // The purchase list and the bell total are written each time, so the spent bells show even if
    // no other currency changed.
    m->BellItemBuyList = BellItemBuyList;
    m->Currency.HonorBell = HonorBell;
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseRechargeHeart::Apply() {
    UserManager* m = Model("ResponseRechargeHeart");
    if (!m) return {};
    m->Currency.PayCash = PayCash;
    m->Currency.FreeCash = FreeCash;
    m->Currency.Heart = Heart;
    return {};
}

engine::Coroutine ResponseRechargeHeartWithAds::Apply() {
    UserManager* m = Model("ResponseRechargeHeartWithAds");
    if (!m) return {};
    m->Currency.Heart = Heart;
    // Replaces the whole map of ad times, not just the entry for hearts.
    m->AdsTime = AdsTime;
    return {};
}

engine::Coroutine ResponseRechargePVPTicket::Apply() {
    UserManager* m = Model("ResponseRechargePVPTicket");
    if (!m) return {};
    m->Currency.PVPTicket = Ticket;
    m->Currency.FreeCash = FreeCash;
    m->Currency.PayCash = PayCash;
    return {};
}

engine::Coroutine ResponseGetFreePVPTicket::Apply() {
    UserManager* m = Model("ResponseGetFreePVPTicket");
    if (!m) return {};
    m->AdsTime = AdsTime;
    m->Currency.PVPTicket = Ticket;
    return {};
}

engine::Coroutine ResponseGetFreeGemWithAds::Apply() {
    UserManager* m = Model("ResponseGetFreeGemWithAds");
    if (!m) return {};
    m->AdsTime = AdsTime;
    m->Currency.FreeCash = FreeCash;
    return {};
}

engine::Coroutine ResponsePurchasePayCash::Apply() {
    UserManager* m = Model("ResponsePurchasePayCash");
    if (!m) return {};
    IfPresent(PayCash, m->Currency.PayCash);
    return {};
}

engine::Coroutine ResponsePurchasePackages::Apply() {
    UserManager* m = Model("ResponsePurchasePackages");
    if (!m) return {};
    m->NewGetCardCount = NewGetCardCount;
    // These totals are plain numbers, so a missing one can't be told from 0. Testing the gain
    // avoids wiping the wallet: with GetGold 0 and Gold 0 the old gold stays, with GetGold 500 and
    // Gold 1700 it becomes 1700.
    IfGranted(GetPayCash, PayCash, m->Currency.PayCash);
    IfGranted(GetGold, Gold, m->Currency.Gold);
    IfGranted(GetHeart, Heart, m->Currency.Heart);
    IfPresent(SkinData, m->HasSkin);
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponsePurchaseShamanPass::Apply() {
    UserManager* m = Model("ResponsePurchaseShamanPass");
    if (!m) return {};
    // Any nonzero number means the pass is owned, and 0 takes it away again.
    m->HasShamanPass = ShamanPass != 0;
    return {};
}

engine::Coroutine ResponseGetAccruePayItem::Apply() {
    UserManager* m = Model("ResponseGetAccruePayItem");
    if (!m) return {};
    m->NewGetCardCount = NewGetCardCount;
    // Which rewards were taken comes as a full map and replaces the old one.
    m->AccrueDatas = AccrueGetData;
    IfGranted(GetFreeCash, FreeCash, m->Currency.FreeCash);
    IfGranted(GetGold, Gold, m->Currency.Gold);
    IfGranted(GetHeart, Heart, m->Currency.Heart);
    m->Achivements = AchievementData;
    return MergeCards(*m, Cards);
}

engine::Coroutine ResponseBuyInfiniteWavePayReward::Apply() {
    UserManager* m = Model("ResponseBuyInfiniteWavePayReward");
    if (!m) return {};
    IfPresent(PayCash, m->Currency.PayCash);
    IfPresent(FreeCash, m->Currency.FreeCash);
    // Can only switch the flag on. An answer with 0 leaves an earlier purchase in place, unlike
    // the pass answer above.
    if (InfiniteWaveRewardPay > 0) m->HasInfiniteWavePayReward = true;
    return {};
}

engine::Coroutine ResponseUpdateBeginnerPackage::Apply() {
    UserManager* m = Model("ResponseUpdateBeginnerPackage");
    if (!m) return {};
    // One record serves four package calls, and each of them sends the full hidden-store map.
    m->HiddenStoreData = HiddenStoreData;
    return {};
}
