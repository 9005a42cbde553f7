/*
 * Shows a shaman track's value at two levels side by side, sends the upgrade paid in beads and
 * reports the outcome to the opener. The free functions read the level and skin count from
 * UserManager and the rows from DataManager, so the boxes of both popups get their texts by the
 * same rule. The asking popup goes from OpenPopup through WaitUpgrade to CoUpgrade, which marks
 * the answer true; Close is what hands the answer over. The result popup reads the level as it
 * opens, so the upgrade must already be in UserManager by then.
 */
#include "cards/ShamanUpgradePopups.h"

#include <algorithm>
#include <limits>
#include <string>

#include "backend/AppsFlyerManager.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "data/StatFormulas.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/TutorialManager.h"

namespace {

int TrackLevel(const UserManager& model, ShamanUpgradeType type) {
    const auto& data = model.ShamanUpgradeData;
    switch (type) {
        case ShamanUpgradeType::Heart: return data.Heart;
        case ShamanUpgradeType::Attacker: return data.Attacker;
        case ShamanUpgradeType::Tanker: return data.Tanker;
        case ShamanUpgradeType::Helper: return data.Helper;
    }
    return 0;
}

// Heart has no class of its own and would come out as Attacker; both callers deal with Heart
// before they ask.
ClassType ClassOf(ShamanUpgradeType type) {
    switch (type) {
        case ShamanUpgradeType::Tanker: return ClassType::Tanker;
        case ShamanUpgradeType::Helper: return ClassType::Helper;
        default: return ClassType::Attacker;
    }
}

// A box that is not found gives empty refs, which ShowBox skips.
ShamanUpgradeIconInfo FindInfo(engine::GameObject& root, const std::string& name) {
    auto box = FindControlRef(root, name);
    if (!box) return {};
    return {FindControl<engine::Image>(*box, "Image_Icon"), FindControl<engine::Text>(*box, "Text_Count")};
}

void ShowBox(ShamanUpgradeIconInfo& box, ShamanUpgradeType type, int level) {
    // The text is set before the icon is checked, so the value still updates when the icon or
    // ResourceManager is missing.
    if (auto* text = box.Text_Count.Get()) text->text = ShamanTrackText(type, level);
    auto* icon = box.Image_Icon.Get();
    auto* art = ResourceManager::Instance.Get();
    if (!icon || !art) return;
    const bool heart = type == ShamanUpgradeType::Heart;
    icon->sprite = heart ? art->CurrencyHeart : art->ClassTypes[ClassOf(type)];
    if (auto* rect = icon->gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = heart ? engine::Vector2{70, 70} : engine::Vector2{58, 70};
}

}  // namespace

std::string ShamanTrackText(ShamanUpgradeType type, int level) {
    const UserManager* model = UserManager::Instance.Get();
    const int skins = model ? static_cast<int>(model->HasSkin.size()) : 0;
    const auto& rows = DataManager::ShamanUpgrades();
    if (type == ShamanUpgradeType::Heart) {
        const StatProto* account = model ? model->StatProto() : nullptr;
        return std::to_string(StatFormulas::ShamanHp(account ? account->Hp : 0, skins, level, rows));
    }
    return engine::Format("+ {0}%", StatFormulas::ShamanUpgradePercent(skins, level, ClassOf(type), rows));
}

int ShamanTrackLevel(ShamanUpgradeType type) {
    const UserManager* model = UserManager::Instance.Get();
    return model ? TrackLevel(*model, type) : 0;
}

bool ShamanTrackAtMax(ShamanUpgradeType type) {
    // A track never raised looks for row 1. With rows 1 to 10, level 9 finds row 10 and can go on,
    // while level 10 looks for row 11, finds none and is at its maximum.
    return DataManager::ShamanUpgrades().Find(std::max(ShamanTrackLevel(type), 0) + 1) == nullptr;
}

int ShamanNextLevelBeads(ShamanUpgradeType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > 3) return std::numeric_limits<int>::max();
    const int level = ShamanTrackLevel(type);
    const ShamanUpgradeProto* row = DataManager::ShamanUpgrades().Find(level <= 0 ? 1 : level + 1);
    // A track without a next row also costs the int maximum, so a missing row cannot pass for a
    // free upgrade.
    return row ? row->NeedBead : std::numeric_limits<int>::max();
}

void PopupAskShamanUpgrade::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mCurrentInfo = FindInfo(root, "CurrentInfo");
    mNextInfo = FindInfo(root, "NextInfo");
    mText_NeedBead = FindControl<engine::Text>(root, "Text_NeedBead");
}

PopupAskShamanUpgrade::Result PopupAskShamanUpgrade::OpenPopup(ShamanUpgradeType type) {
    Open();
    mCurrentType = type;
    const int level = ShamanTrackLevel(type);
    ShowBox(mCurrentInfo, type, level);
    ShowBox(mNextInfo, type, level < 1 ? 1 : level + 1);
    if (auto* text = mText_NeedBead.Get()) text->text = std::to_string(GetNeedBead());
    // Opened again before it was closed: the earlier waiter gets false here, because once mResult
    // is replaced Close can no longer finish that result.
    if (mResult && !mResult->IsDone) mResult->Done(false);
    mResult = WindowResult<bool>::Make();
    RenewWindowResult(mClosed);
    return mResult;
}

void PopupAskShamanUpgrade::OnClickUpgrade() { WaitUpgrade(); }

engine::Coroutine PopupAskShamanUpgrade::WaitUpgrade() {
    // A second press while a request runs gets the running coroutine back, so only one upgrade is
    // sent. The type is passed by value and stays fixed for that request.
    if (mUpgrade.IsDone()) mUpgrade = StartCoroutine(CoUpgrade(engine::Ref<PopupAskShamanUpgrade>(this), mCurrentType));
    return mUpgrade;
}

engine::Routine PopupAskShamanUpgrade::CoUpgrade(engine::Ref<PopupAskShamanUpgrade> self, ShamanUpgradeType type) {
    auto request = LobbyCalls::Send<RequestShamanUpgradeWithBead, ResponseShamanUpgradeWithBead>(
        RequestShamanUpgradeWithBead(type), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;   // the network layer has shown its popup
    // Set before the reply is applied, so a popup closed during that wait still answers true. The
    // popup may be gone after any co_await, hence the check of self here and again before Close.
    if (self && self->mResult) self->mResult->Value = true;
    co_await LobbyCalls::CoApply(request->Result);
    if (self) self->Close();
}

void PopupAskShamanUpgrade::Close() {
    WindowBase::Close();
    // Moving the result out empties the member first: a second Close finds nothing to finish, and
    // a waiter that reopens the popup does not have its new result disturbed.
    if (auto result = std::move(mResult)) result->Done(result->Value);
    if (auto closed = std::move(mClosed)) closed->Done();
}

void PopupShamanUpgradeResult::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mBeforeInfo = FindInfo(root, "BeforeInfo");
    mCurrentInfo = FindInfo(root, "CurrentInfo");
}

PopupShamanUpgradeResult::Result PopupShamanUpgradeResult::OpenPopup(ShamanUpgradeType type) {
    Open();
    mCurrentType = type;
    const int level = ShamanTrackLevel(type);
    ShowBox(mCurrentInfo, type, level);
    // The level is the one after the upgrade, so a track now at 3 shows 2 in the before box and 3
    // in the current one.
    ShowBox(mBeforeInfo, type, level - 1);
    const UserManager* model = UserManager::Instance.Get();
    if (model && model->TutorialStep == TutorialStep::CardSettingInfo)
        OpenTutorial(TutorialDetailStep::ShamanUpgradeAfterInfoAndFinishLobbyTutorial);
    if (auto* flyer = AppsFlyerManager::Instance.Get()) flyer->LogShamanUpgrade(type);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupShamanUpgradeResult::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
