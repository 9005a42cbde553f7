// The reward effect of the lobby: a burst of small currency icons that fly one after another,
// 0.05 s apart, from around the middle of the screen to the matching counter of the top bar (or
// to the profile popup's bead button). It only decorates; the counters read the player model.
// Icons come from a pool and go back to it when they land, when their 4 seconds are up, or at
// once when their currency has no counter to fly to; they are never destroyed while the scene
// lasts. Each burst launches the icons it took, so bursts may overlap.
#pragma once
#include <deque>
#include <vector>

#include "backend/PopupTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CurrencyType.h"

class CurrencyMove;

class CurrencyController : public engine::Component {
public:
    static constexpr int ITEM_COUNT = 15;
    static constexpr float LAUNCH_INTERVAL = 0.05f;
    static constexpr const char* ICON_TEMPLATE = "Prefab/UI/Main/CurrencyMove";
    // Above the scene's popups, below the global popup and the click blocker.
    static constexpr int FLIGHT_SORT_ORDER = PopupTemplateParts::SCENE_POPUP_SORT_ORDER + 5;
    static inline engine::Ref<CurrencyController> Instance;

    void Awake() override;

    // One icon, or a full burst of ITEM_COUNT.
    void Play(CurrencyType type, bool isCountOne);
    void Play(CurrencyType type, int count);
    CurrencyMove* CreateOrGetSlot();
    void ReturnToPool(CurrencyMove* slot);

    // The counter an icon of `type` flies to; null when there is none.
    engine::RectTransform* TargetOf(CurrencyType type);
    std::size_t PooledCount() const { return mQueue_Slots.size(); }
    std::size_t MadeCount() const { return mMade; }

private:
    engine::Routine CoMoveToTarget(CurrencyType type, std::vector<engine::Ref<CurrencyMove>> icons);

    engine::Ref<engine::GameObject> mCurrencyTemplete;
    std::deque<engine::Ref<CurrencyMove>> mQueue_Slots;
    engine::Ref<engine::RectTransform> mRect_Gold, mRect_Gem, mRect_Heart, mRect_Bead;
    std::size_t mMade = 0;
};

// One flying icon.
class CurrencyMove : public engine::Component {
public:
    static constexpr float FADE_SPEED = 8.0f;
    static constexpr float MOVE_SPEED = 0.25f;
    // The point of the target's space the icons close in on.
    static constexpr float LANDING_Y = 10.0f;

    void Awake() override;
    void Play(CurrencyType type, engine::RectTransform* target);
    void SetupImage(CurrencyType type);
    bool IsFlying() const { return mFlying; }

private:
    engine::Routine CoUpdateAlpha();
    engine::Routine CoUpdateMove(engine::Ref<engine::RectTransform> target);
    void Land();

    engine::Ref<engine::Image> mImage;
    engine::Ref<engine::RectTransform> mRect;
    bool mFlying = false;
};

// The icon's template, for the game's start-up.
void RegisterCurrencyMoveTemplate();
