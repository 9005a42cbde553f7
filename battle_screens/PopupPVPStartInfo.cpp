/*
 * Fills both sides, each with its own shaman hit points, and starts a timer that closes the popup
 * and so releases the opener.
 */
#include "battle_screens/PopupPVPStartInfo.h"

#include "battle/EnemyStatusHelper.h"
#include "battle/StatusHelper.h"
#include "engine/Time.h"

void PopupPVPStartInfo::Awake() {
    WindowBase::Awake();
    mEnemy.Find(gameObject(), "Enemy");
    mUser.Find(gameObject(), "User");
}

std::shared_ptr<WindowResult<>> PopupPVPStartInfo::OpenPopup() {
    Open();
    mEnemy.ShowOpponent(this);
    mEnemy.ShowHeart(EnemyStatusHelper::GetShamanHpStats());
    mUser.ShowPlayer(this);
    mUser.ShowHeart(StatusHelper::GetShamanHpStats());
    // The timer of an earlier opening would otherwise cut this one short.
    if (!mClosing.IsDone()) StopCoroutine(mClosing);
    // The scale is read once, here. At time scale 2 the wait is 6 game seconds, which pass in 3
    // real ones; a later change of speed would alter the real length.
    mClosing = StartCoroutine(CoClose(engine::Ref<PopupPVPStartInfo>(this), engine::Time::TimeScale() * SHOW_SECONDS));
    RenewWindowResult(mResult);
    return mResult;
}

engine::Routine PopupPVPStartInfo::CoClose(engine::Ref<PopupPVPStartInfo> self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (auto* popup = self.Get()) popup->Close();
}

void PopupPVPStartInfo::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
