/*
 * Shows the last season's rank and reward and claims that reward while the popup is open.
 * OpenPopup copies the reward out of the model, starts the claim and writes the texts from the
 * copy. Close only completes the result and has no part in the claim.
 */
#include "modes/PopupPVPRankReward.h"

#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "modes/SeasonCalls.h"

void PopupPVPRankReward::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_LastRank = FindControl<engine::Text>(root, "Text_LastRank");
    mText_GemCount = FindControl<engine::Text>(root, "Text_GemCount");
    mText_BellCount = FindControl<engine::Text>(root, "Text_BellCount");
}

PopupPVPRankReward::Result PopupPVPRankReward::OpenPopup(int version) {
    Open();
    // A running season of 5 gives 4, the season whose rank is requested.
    mVersion = version - 1;
    if (auto* text = mText_LastRank.Get()) text->text.clear();
    StartCoroutine(SeasonCalls::CoShowLastRank("PVP", mVersion, mText_LastRank));
    auto* model = UserManager::Instance.Get();
    // A copy, made before the claim starts, because CoClaim resets the model's reward; a reference
    // into it could be left dangling before the texts are written.
    const PVPRankRewardData reward = model && model->PVPRankRewardData ? *model->PVPRankRewardData : PVPRankRewardData{};
    StartCoroutine(CoClaim());
    if (auto* text = mText_GemCount.Get()) text->text = engine::Format("X {0}", {reward.GemCount});
    if (auto* text = mText_BellCount.Get()) text->text = engine::Format("X {0}", {reward.BellCount});
    RenewWindowResult(mResult);
    return mResult;
}

engine::Routine PopupPVPRankReward::CoClaim() {
    auto answer = std::make_shared<std::shared_ptr<ResponseGetInitPVPResultReward>>();
    co_await SeasonCalls::CoCallUntilAnswered<RequestGetInitPVPResultReward, ResponseGetInitPVPResultReward>(
        RequestGetInitPVPResultReward{}, false, answer);
    if (!*answer) co_return;
    (*answer)->Apply();
    // Reached only after an answer has been applied, so without one the reward stays in the model.
    if (auto* model = UserManager::Instance.Get()) model->PVPRankRewardData.reset();
}

void PopupPVPRankReward::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
