// The account level-up notice: the level, the shaman's hit points and the number of battle
// upgrades allowed, before and after. The stage and reverse results open it after applying a
// reply that raised the level, the lobby after an auto clear or a card upgrade; each waits until
// it closes (its close button or the back key). Both scenes load it from the shared template
// "Prefab/UI/PopupLevelUp".
//
//   int before = model->Level;                     // read before the reply is applied
//   co_await reply->Apply();
//   if (reply->IsLevelUp) co_await levelUp->OpenPopup(before);
//
// The after side is the player model's level. Both sides' hit points use the one shaman formula
// (the player's skins and heart upgrade with that side's level row); a level without a row shows
// the after values on both sides.
#pragma once
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupLevelUp : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/PopupLevelUp";
    static constexpr int EFFECT_COUNT = 2;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    // `levelBefore` is the account level the player held before the reply was applied.
    std::shared_ptr<WindowResult<>> OpenPopup(int levelBefore);
    // For an opener that did not keep the level: one level below the current one.
    std::shared_ptr<WindowResult<>> OpenPopup();

    engine::Ref<engine::Text> mText_BeforeLevel;
    engine::Ref<engine::Text> mText_AfterLevel;
    engine::Ref<engine::Text> mText_BeforeHp;
    engine::Ref<engine::Text> mText_AfterHp;
    engine::Ref<engine::Text> mText_BeforeUpgrade;
    engine::Ref<engine::Text> mText_AfterUpgrade;
    std::vector<engine::Ref<engine::GameObject>> mObj_Effects;
    engine::Ref<engine::Animator> mAnimator;

private:
    std::shared_ptr<WindowResult<>> mResult;
};

// For the game's start-up (both scenes use the one template).
void RegisterLevelUpTemplate();
