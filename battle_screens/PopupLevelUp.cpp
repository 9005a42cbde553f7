/*
 * Fills a before and an after column from two stat rows, one looked up by the old level and one
 * taken from the player model, then plays the entry animation with the effects switched on. The
 * model must already hold the new level when the popup opens. Close switches the effects off and
 * completes the result handed to the opener.
 */
#include "battle_screens/PopupLevelUp.h"

#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/UserManager.h"
#include "battle/StatusHelper.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"
#include "framework/TemplateBinding.h"

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}
std::string LevelText(int level) { return "Lv." + std::to_string(level); }
}  // namespace

void PopupLevelUp::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mText_BeforeLevel = FindControl<engine::Text>(root, "Text_BeforeLevel");
    mText_AfterLevel = FindControl<engine::Text>(root, "Text_AfterLevel");
    mText_BeforeHp = FindControl<engine::Text>(root, "Text_BeforeHp");
    mText_AfterHp = FindControl<engine::Text>(root, "Text_AfterHp");
    mText_BeforeUpgrade = FindControl<engine::Text>(root, "Text_BeforeUpgrade");
    mText_AfterUpgrade = FindControl<engine::Text>(root, "Text_AfterUpgrade");
    // Cleared first so that a repeated Awake would not add the effects twice. The names run from
    // Obj_Effects_0 to Obj_Effects_1.
    mObj_Effects.clear();
    for (int i = 0; i < EFFECT_COUNT; ++i) mObj_Effects.push_back(FindControlRef(root, "Obj_Effects_" + std::to_string(i)));
    mAnimator = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
    BindClick(FindControl<engine::Button>(root, "Button_Close").Get(), this, &PopupLevelUp::Close);
}

std::shared_ptr<WindowResult<>> PopupLevelUp::OpenPopup() {
    const UserManager* model = UserManager::Instance.Get();
    // At level 8 this passes 7. Without a player model it passes 0, and the row lookup decides
    // what the before side shows.
    return OpenPopup(model ? model->Level - 1 : 0);
}

std::shared_ptr<WindowResult<>> PopupLevelUp::OpenPopup(int levelBefore) {
    Open();
    const UserManager* model = UserManager::Instance.Get();
    const int level = model ? model->Level : 1;
    AnalyticsHelper::LogAccountLevelUp(level);

    const StatProto* after = model ? model->StatProto() : nullptr;
    const StatProto* before = DataManager::Stats().Find(levelBefore);
    if (!before) {
        engine::Log::Warning("PopupLevelUp: no stat row of level " + std::to_string(levelBefore) +
                             "; the level before shows the level after");
        // With the after row missing as well, both stay null and every label becomes blank.
        before = after;
    }
    // Logged without returning, so the popup still opens and the opener still gets a result to
    // wait on.
    if (!after) engine::Log::Error("PopupLevelUp: no stat row of level " + std::to_string(level));
    // One routine fills either column, so both are formatted alike. The level label comes from the
    // row and not from levelBefore: if level 4 has no row and the player is now 5, both sides read
    // "Lv.5".
    auto show = [](const StatProto* row, const engine::Ref<engine::Text>& levelText, const engine::Ref<engine::Text>& hp,
                   const engine::Ref<engine::Text>& upgrade) {
        SetText(levelText, row ? LevelText(row->Level) : std::string());
        SetText(hp, row ? std::to_string(StatusHelper::GetShamanHpStats(*row)) : std::string());
        SetText(upgrade, row ? std::to_string(row->BattleUpgrade) : std::string());
    };
    show(before, mText_BeforeLevel, mText_BeforeHp, mText_BeforeUpgrade);
    show(after, mText_AfterLevel, mText_AfterHp, mText_AfterUpgrade);

    // Close turns these off, so each opening has to turn them on again.
    for (auto& effect : mObj_Effects)
        if (auto* e = effect.Get()) e->SetActive(true);
    if (auto* animator = mAnimator.Get()) ExtensionComponents::StartUIAnimation(this, animator, false);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupLevelUp::Close() {
    WindowBase::Close();
    for (auto& effect : mObj_Effects)
        if (auto* e = effect.Get()) e->SetActive(false);
    // The member is empty once moved from, so closing again does not complete the result a second
    // time.
    if (auto result = std::move(mResult)) result->Done();
}
