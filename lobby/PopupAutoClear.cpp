/*
 * Runs the auto clear popup from choosing a count to showing the gains. Both OpenPopup overloads
 * store one kind of row, clear the other and meet in OpenAutoClear; StageRow then hides which kind
 * is open from the price and count code. A press on the clear button passes the heart and star
 * checks before starting the coroutine for the stored kind. That coroutine sends the request,
 * applies the answer and ends in CoShowResult, which puts the count back to 1. Close drops both
 * rows and completes the opener's result.
 */
#include "lobby/PopupAutoClear.h"

#include <algorithm>
#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/CardData.h"
#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/UserManager.h"
#include "battle_screens/PopupLevelUp.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/PopupHelp.h"
#include "lobby/StageStartChecks.h"
#include "lobby/slot/StagePreviewRewardSlot.h"

void PopupAutoClear::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_SweepCount = FindControl<engine::Text>(root, "Text_SweepCount");
    mText_GetExp = FindControl<engine::Text>(root, "Text_GetExp");
    mText_GetGold = FindControl<engine::Text>(root, "Text_GetGold");
    mRewardSlots = FindControlArray<StagePreviewRewardSlot>(root, "RewardSlots");
}

// For a stage this points into mStageProto, so the pointer must not be kept across Close or
// another OpenPopup, which reset or overwrite that row. Null when neither row is set or the
// reverse row finds no stage row.
const StageProto* PopupAutoClear::StageRow() const {
    if (mStageProto) return &*mStageProto;
    return mReverseProto ? mReverseProto->StageProto() : nullptr;
}

PopupAutoClear::Result PopupAutoClear::OpenPopup(const StageProto& proto) {
    // One row at most may be set: StageRow prefers mStageProto, while OnClickAutoClear takes a set
    // mReverseProto as the sign of a reverse stage.
    mReverseProto.reset();
    mStageProto = proto;
    return OpenAutoClear(proto.RewardGroupID);
}

PopupAutoClear::Result PopupAutoClear::OpenPopup(const ReverseProto& proto) {
    mStageProto.reset();
    mReverseProto = proto;
    mCurrentSweepCount = 1;
    return OpenAutoClear(proto.RewardGroupID);
}

// Needs the row stored beforehand, since the texts come from StageRow. A missing stage row is
// logged and leaves the experience and gold texts unchanged, but the popup still opens.
PopupAutoClear::Result PopupAutoClear::OpenAutoClear(int rewardGroupId) {
    Open();
    if (const StageProto* row = StageRow()) {
        if (auto* exp = mText_GetExp.Get()) exp->text = std::to_string(row->GetExp);
        if (auto* gold = mText_GetGold.Get()) gold->text = engine::Format("{0} ~ {1}", {row->GetGoldMin, row->GetGoldMax});
    } else {
        engine::Log::Error("Auto clear: the reverse stage has no stage row");
    }
    SetupRewards(rewardGroupId);
    SetupText();
    // Asked for as a first visit, so PopupHelp shows nothing once this topic is marked seen in the
    // save. Its result is not waited for.
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::AutoClear, true);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupAutoClear::SetupRewards(int rewardGroupId) {
    // Slots filled by an earlier opening would stay visible if the new reward group is smaller, so
    // they are hidden first.
    for (auto& slot : mRewardSlots)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
    ShowRewardGroup(mRewardSlots, 0, rewardGroupId);
}

void PopupAutoClear::SetupText() {
    if (auto* text = mText_SweepCount.Get()) text->text = std::to_string(mCurrentSweepCount);
}

// With 23 hearts, a cost of 5 and a maximum of 10 this gives min(4, 10) = 4; with 60 hearts it
// gives 10. Fewer hearts than one clear costs gives 0, which OnClickPlus and OnClickMax raise to
// 1. Without a row or user model the maximum is returned.
int PopupAutoClear::AffordableCount() const {
    const int most = DataManager::GameSettings().SweepMaxCount;
    const StageProto* row = StageRow();
    const UserManager* model = UserManager::Instance.Get();
    if (!row || !model || row->HeartConsumeCount <= 0) return most;
    return std::min(model->Currency.Heart / row->HeartConsumeCount, most);
}

void PopupAutoClear::OnClickMin() {
    mCurrentSweepCount = 1;
    SetupText();
}

void PopupAutoClear::OnClickMinus() {
    mCurrentSweepCount = std::max(mCurrentSweepCount - 1, 1);
    SetupText();
}

void PopupAutoClear::OnClickPlus() {
    // A count kept from an earlier opening can exceed what the hearts now pay for, and then plus
    // lowers it: at 6 with 4 affordable, min(7, 4) gives 4.
    mCurrentSweepCount = std::max(1, std::min(mCurrentSweepCount + 1, AffordableCount()));
    SetupText();
}

void PopupAutoClear::OnClickMax() {
    mCurrentSweepCount = std::max(1, AffordableCount());
    SetupText();
}

void PopupAutoClear::OnClickHelp() {
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* help = registry->PopupHelp()) help->OpenPopup(HelpType::AutoClear, false);
}

void PopupAutoClear::OnClickAutoClear() {
    const StageProto* row = StageRow();
    // While an auto clear is still running, a further press is ignored, so one choice is not sent
    // twice.
    if (!row || !mClear.IsDone()) return;
    // Checked again here because the count may be more than the hearts pay for: it can be kept
    // from before, and the buttons never go below 1.
    if (ExtensionComponents::IsNotEnoughCurrency(row->HeartConsumeCount * mCurrentSweepCount, CurrencyType::Heart)) return;
    const bool reverse = mReverseProto.has_value();
    const int rowId = reverse ? mReverseProto->ID : mStageProto->ID;
    // Stays 0 when there is no user model or no record with this row's ID in the saved level's
    // list, so a stage without a record is refused like one with too few stars.
    int stars = 0;
    if (const UserManager* model = UserManager::Instance.Get()) {
        const StageLevel level = StageStartChecks::SavedLevel(reverse);
        for (const auto& [id, record] : reverse ? model->CurrentReverseList(level) : model->CurrentStageList(level))
            if (id == rowId) stars = record.StarCount;
    }
    if (stars < DataManager::GameSettings().MaxStarCount) {
        StageStartChecks::Toast(StringConstants::NEED_THREE_STARS);
        return;
    }
    mClear = StartCoroutine(reverse ? CoWaitReverseAutoClear() : CoWaitStageAutoClear());
}

engine::Routine PopupAutoClear::CoWaitStageAutoClear() {
    // The row and count are copied before the first wait, because Close resets the stored row and
    // the buttons can change the count while the request runs.
    const StageProto row = *mStageProto;
    const int count = mCurrentSweepCount;
    auto request =
        LobbyCalls::Send<RequestStageAutoClear, ResponseStageAutoClear>(RequestStageAutoClear(row.ID, count), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;   // the count stays for another try
    AnalyticsHelper::LogStageSweep(row.Stage, count);
    // Read before the answer is applied, as the level-up popup needs the level from before it.
    const int levelBefore = AccountLevel();
    co_await LobbyCalls::CoApply(request->Result);
    co_await CoShowResult(request->Result, levelBefore);
}

engine::Routine PopupAutoClear::CoWaitReverseAutoClear() {
    const ReverseProto reverse = *mReverseProto;
    const StageProto* row = reverse.StageProto();
    const int stage = row ? row->Stage : 0;
    const int count = mCurrentSweepCount;
    auto request =
        LobbyCalls::Send<RequestReverseAutoClear, ResponseStageAutoClear>(RequestReverseAutoClear(reverse.ID, count), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;
    // Must stay above Apply for the same reason as in the stage routine: the old level is handed
    // to CoShowResult.
    const int levelBefore = AccountLevel();
    request->Result->Apply();   // the card update runs on without being waited for
    AnalyticsHelper::LogReverseSweep(stage, count);
    co_await CoShowResult(request->Result, levelBefore);
}

int PopupAutoClear::AccountLevel() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->Level : 0;
}

// Taking the shared pointer by value keeps the answer alive while the routine waits for the
// level-up popup. Without a registry both popups are skipped and the count is still reset.
engine::Routine PopupAutoClear::CoShowResult(std::shared_ptr<ResponseStageAutoClear> answer, int levelBefore) {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* result = registry ? registry->PopupAutoClearResult() : nullptr) result->OpenPopup(*answer);
    if (answer->IsLevelUp)
        if (auto* levelUp = registry ? registry->PopupLevelUp() : nullptr) co_await levelUp->OpenPopup(levelBefore);
    mCurrentSweepCount = 1;
    SetupText();
}

void PopupAutoClear::Close() {
    WindowBase::Close();
    mStageProto.reset();
    mReverseProto.reset();
    // Moving the result out empties mResult before Done runs, so IsOpen is already false for
    // whoever was waiting, and a second Close completes nothing.
    if (auto result = std::move(mResult)) result->Done();
}
