// Hold to upgrade: a press is accepted unless the card is at the top level, lacks a usable row or
// its pieces, or a press was accepted within TRY_TIME; then one step is taken in the next frame
// and one more each time more than WAIT_TIME has gathered, each on the player's own record, until
// the release or a refused step; the steps are then sent as one "Upgrade".
#include <memory>

#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "battle_screens/PopupLevelUp.h"
#include "cards/PopupUpgradeAndInfo.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/InterfaceAnimation.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"

namespace {
void Toast(int id) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, 1.0f);
}
CardData* OwnRecord(int cardId) {
    UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto owned = model->HasCard.find(cardId);
    return owned == model->HasCard.end() ? nullptr : &owned->second;
}
// The refusal of the next step of `card`, 0 when it may be taken; `next` is its row.
int StepRefusal(const CardData& card, const UpgradeProto*& next) {
    next = nullptr;
    if (card.Level >= DataManager::GameSettings().CardMaxLevel) return StringConstants::CANT_UPGRADE_OVER_MAXLEVEL;
    next = DataManager::Upgrades(card.GradeType(), card.Level + 1);
    if (!next || next->NeedCardCount <= 0) {
        engine::Log::Error(engine::Format("PopupUpgradeAndInfo: no usable upgrade row for grade {0} level {1}",
                                          {static_cast<int>(card.GradeType()), card.Level + 1}));
        return StringConstants::CANT_UPGRADE_ANYMORE;
    }
    if (card.CardPiece < next->NeedCardCount) return StringConstants::ERR_LACK_CARD_COUNT;
    return 0;
}
}  // namespace

void PopupUpgradeAndInfo::OnClickUpgradeDown() {
    if (mIsUpgrade || mCommitting) return;
    const CardData* card = OwnRecord(mCardId);
    if (!card) return;  // only a card the player holds can be upgraded
    const UpgradeProto* next = nullptr;
    if (int refusal = StepRefusal(*card, next)) {
        Toast(refusal);
        return;
    }
    if (mIsTryUpgrade && mTryTime <= TRY_TIME) {
        Toast(StringConstants::UPGRADE_WAIT_TIME);
        return;
    }
    mUpgradeCount = 0;
    const UserManager* model = UserManager::Instance.Get();
    mCurrentGold = model ? model->Currency.Gold : 0;
    mUpgradeTime = WAIT_TIME;
    mIsUpgrade = true;
    mIsTryUpgrade = true;
    mTryTime = 0;
    mPressFrame = engine::Time::FrameCount();
    mHoldStartLevel = card->Level;
    mHoldStartPieces = card->CardPiece;
}

void PopupUpgradeAndInfo::OnClickUpgradeUp() { EndHold(); }

void PopupUpgradeAndInfo::Update() {
    // The press came in this frame's input: its first step waits for the next frame.
    if (mIsUpgrade && engine::Time::FrameCount() == mPressFrame) return;
    const float delta = engine::Time::DeltaTime();
    if (mIsTryUpgrade) mTryTime += delta;
    if (!mIsUpgrade) return;
    mUpgradeTime += delta;
    if (mUpgradeTime > WAIT_TIME) TryStep();
}

void PopupUpgradeAndInfo::TryStep() {
    CardData* card = OwnRecord(mCardId);
    if (!card) {
        EndHold();
        return;
    }
    const UpgradeProto* next = nullptr;
    int refusal = StepRefusal(*card, next);
    const int price = next ? ExtensionComponents::GetNeedGold(next->NeedGold) : 0;
    // A budget equal to the price is enough, as the backend and every other price check agree.
    if (!refusal && mCurrentGold < price) refusal = StringConstants::ERR_NOT_ENOUGH_GOLD;
    if (refusal) {
        Toast(refusal);
        EndHold();
        return;
    }
    card->Level += 1;
    card->CardPiece -= next->NeedCardCount;
    mCurrentGold -= price;
    if (auto* anim = mAnim_Complete.Get()) ExtensionComponents::StartUIAnimation(static_cast<WindowBase*>(this), anim, false);
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayUISound(EffectSoundType::Upgrade);
    RefreshData(*card);
    mUpgradeTime = 0;
    ++mUpgradeCount;
}

void PopupUpgradeAndInfo::EndHold() {
    if (!mIsUpgrade) return;
    mIsUpgrade = false;
    mCommitting = true;
    mCommit = StartCoroutine(CoUpgrade(engine::Ref<PopupUpgradeAndInfo>(this), mCardId, mUpgradeCount, mHoldStartLevel,
                                       mHoldStartPieces));
}

engine::Routine PopupUpgradeAndInfo::CoUpgrade(engine::Ref<PopupUpgradeAndInfo> self, int cardId, int count,
                                               int startLevel, int startPieces) {
    auto* network = NetworkManager::Instance.Get();
    std::shared_ptr<NetworkRequest<ResponseUpgrade>> request;
    if (network) {
        request = network->SendRequest<RequestUpgrade, ResponseUpgrade>(RequestUpgrade(cardId, count), true);
        co_await request;
    } else {
        engine::Log::Error("PopupUpgradeAndInfo: no network manager; the upgrade is not sent");
    }
    auto* popup = self.Get();
    if (!popup) co_return;
    if (request && request->IsSucceeded && request->Result) {
        const UserManager* model = UserManager::Instance.Get();
        const int levelBefore = model ? model->Level : 1;
        request->Result->Apply();
        popup->RefreshData(request->Result->Card);
        if (popup->mResult) popup->mResult->Value.IsUpgrade = true;
        if (request->Result->IsLevelUp) {
            auto* registry = MainWindowLinker::Instance.Get();
            if (auto* levelUp = registry ? registry->PopupLevelUp() : nullptr) {
                auto closed = levelUp->OpenPopup(levelBefore);
                if (closed) co_await closed;
            }
        }
    } else if (CardData* card = OwnRecord(cardId)) {
        // The backend took none of the steps: the card is shown as it was before the hold.
        card->Level = startLevel;
        card->CardPiece = startPieces;
        popup = self.Get();
        if (popup && popup->mCardId == cardId) popup->RefreshData(*card);
    }
    popup = self.Get();
    if (!popup) co_return;
    popup->mUpgradeCount = 0;
    popup->mCommitting = false;
    if (popup->mCloseAfterCommit) popup->Close();
}
