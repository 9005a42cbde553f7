// One layer of floating texts over the battle map (the damage and heal numbers, the effect
// labels). ShowText puts a pooled text just below a world position; each text then rises,
// drifts sideways, fades and scales along the layer's curves for one second of game time (so it
// stands still while the battle is paused) and goes back to the pool. Texts are never destroyed
// during a battle, and the per-frame animation allocates nothing.
//
// The layer's object lies under a screen canvas; its texts are anchored at its lower-left corner,
// so a text's anchored position is its point in canvas units.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle_screens/BattleText.h"
#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Vector.h"

class BattleTextDrawer : public engine::Component {
public:
    struct RunningText {
        float StartTime = 0;
        float EndTime = 0;
        engine::Ref<::BattleText> TextObject;
        float RandomValue = 0;
        engine::Vector2 StartAnchoredPos;
    };

    void Awake() override;
    void LateUpdate() override;

    void ShowText(engine::Vector3 position, const std::string& text, engine::Color color, bool showIcon);
    // A shown text: from the pool, else a copy of the template under this layer.
    BattleText* CreateOrGetText();
    void ReturnToPool(BattleText* text);

    std::size_t RunningCount() const { return mRunningText.size(); }
    std::size_t PooledCount() const { return mTextPool.size(); }
    const std::vector<RunningText>& Running() const { return mRunningText; }

    engine::AnimationCurve mTextCurveY = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve mTextCurveAlpha{{{0, 1, 0, 0}, {0.6f, 1, 0, 0}, {1, 0, 0, 0}}};
    engine::AnimationCurve mTextSizeCurve{{{0, 0.6f, 0, 0}, {0.15f, 1.2f, 0, 0}, {0.3f, 1, 0, 0}, {1, 1, 0, 0}}};
    // The text's template: copies are built from it under this layer.
    std::shared_ptr<const engine::Template> mRefText;
    float mHorizontalRandom = 0.5f;
    float mDefaultTextSize = 1;
    engine::Ref<engine::Camera> mUICamera;

private:
    std::vector<RunningText> mRunningText;
    std::deque<engine::Ref<BattleText>> mTextPool;
};
