/*
 * Shows the gem count held for the last season and settles the claim when the popup is closed.
 * OpenPopup fills the texts and hands out a fresh result, while the rank arrives later through its
 * own routine. Close starts the claim and completes the result at once, so a waiting caller goes
 * on before the backend has answered.
 */
#include "modes/PopupInfiniteWaveRankReward.h"

#include "backend/NetworkManager.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "modes/SeasonCalls.h"

void PopupInfiniteWaveRankReward::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_LastRank = FindControl<engine::Text>(root, "Text_LastRank");
    mText_RewardCount = FindControl<engine::Text>(root, "Text_RewardCount");
}

PopupInfiniteWaveRankReward::Result PopupInfiniteWaveRankReward::OpenPopup(int version) {
    Open();
    // A running season of 8 gives 7, the season whose rank is requested below.
    mVersion = version - 1;
    if (auto* text = mText_LastRank.Get()) text->text.clear();
    StartCoroutine(SeasonCalls::CoShowLastRank("InfiniteWave", mVersion, mText_LastRank));
    auto* model = UserManager::Instance.Get();
    // A missing model or reward record shows as "X 0".
    const int count = model && model->InfiniteWaveRankReward ? model->InfiniteWaveRankReward->Count : 0;
    if (auto* text = mText_RewardCount.Get()) text->text = engine::Format("X {0}", {count});
    RenewWindowResult(mResult);
    return mResult;
}

engine::Routine PopupInfiniteWaveRankReward::CoClaim() {
    auto answer = std::make_shared<std::shared_ptr<ResponseGetInfiniteWaveResultReward>>();
    co_await SeasonCalls::CoCallUntilAnswered<RequestGetInfiniteWaveResultReward, ResponseGetInfiniteWaveResultReward>(
        RequestGetInfiniteWaveResultReward{}, false, answer);
    if (*answer) (*answer)->Apply();
}

void PopupInfiniteWaveRankReward::Close() {
    WindowBase::Close();
    // Moving the result out empties mResult, which is what a second Close is recognised by.
    auto result = std::move(mResult);
    if (!result) return;   // already closed: the claim runs once
    // The popup's own routines stop when it is hidden; the claim runs on the network manager.
    if (auto* network = NetworkManager::Instance.Get()) network->StartCoroutine(CoClaim());
    result->Done();
}
