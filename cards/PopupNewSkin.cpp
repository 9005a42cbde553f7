/*
 * Shows the icon of one skin and, on request, sends the call that wears it. OpenPopup keeps a copy
 * of the skin's row, which OnClickApply needs, and hands its caller a result that Close completes.
 * CoApply sets mIsApplyNewSkin only after a successful reply, and Close reads and clears that flag
 * to decide whether to ask for a new figure.
 */
#include "cards/PopupNewSkin.h"

#include <string>

#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/LobbyCalls.h"

void PopupNewSkin::Awake() {
    WindowBase::Awake();
    mImage_SkinIcon = FindControl<engine::Image>(gameObject(), "Image_SkinIcon");
}

PopupNewSkin::Result PopupNewSkin::OpenPopup(int skinId) {
    Open();
    mIsApplyNewSkin = false;
    RenewWindowResult(mResult);
    // Close moves mResult away, so the missing-row path needs this copy to return a result, one
    // that is already done.
    Result result = mResult;
    const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
    if (!row) {
        engine::Log::Error("The new skin " + std::to_string(skinId) + " has no row");
        mProtoData.reset();
        Close();
        return result;
    }
    mProtoData = *row;
    if (auto* icon = mImage_SkinIcon.Get())
        ExtensionComponents::LoadImageAsync(this, icon, "Card", row->ResourcesName + "_S1");
    return result;
}

void PopupNewSkin::OnClickApply() {
    if (!mProtoData || !mApply.IsDone()) return;
    mApply = StartCoroutine(CoApply(engine::Ref<PopupNewSkin>(this), mProtoData->ID));
}

engine::Routine PopupNewSkin::CoApply(engine::Ref<PopupNewSkin> self, int skinId) {
    auto request = LobbyCalls::Send<RequestApplySkin, ResponseApplySkin>(RequestApplySkin(skinId, 1), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request) || !self) co_return;   // the network layer has shown its popup
    self->mIsApplyNewSkin = true;
    // The lobby gives its figure back under the skin name that is still the current one.
    EventManager::performNewCommonEvent(GAME_EVENT::RETURN_TO_POOL_SHAMAN);
    co_await LobbyCalls::CoApply(request->Result);
    // The popup may have gone while the reply was applied, so self is tested again.
    if (self) self->Close();
}

void PopupNewSkin::Close() {
    WindowBase::Close();
    if (mIsApplyNewSkin) {
        mIsApplyNewSkin = false;
        EventManager::performNewCommonEvent(GAME_EVENT::UPDATE_PROFILE_SHAMAN);
    }
    // Moving the result out leaves mResult empty, so closing twice completes it once.
    if (auto result = std::move(mResult)) result->Done();
}
