/*
 * Runs floating texts from a pool through a list of running texts and back. ShowText takes or
 * builds a text, places it and records its start and end time, its sideways drift and its starting
 * anchored position. LateUpdate computes every frame from that record rather than from the
 * previous frame, so the motion does not depend on the frame rate.
 */
#include "battle_screens/BattleTextDrawer.h"

#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/Resources.h"
#include "engine/Time.h"

void BattleText::Awake() {
    if (!Text) Text = engine::Ref<engine::Text>(gameObject().GetComponentInChildren<engine::Text>(true));
    if (!IconImage)
        if (auto* icon = gameObject().transform().Find("Image_Icon"))
            IconImage = engine::Ref<engine::Image>(icon->gameObject().GetComponent<engine::Image>());
}

void BattleTextDrawer::Awake() {
    // The UI camera is looked up by name; ShowText uses it to turn screen points into points on
    // the layer.
    if (auto* camera = engine::GameObject::Find("MainCanvas"))
        if (auto* ui = camera->transform().Find("UI Camera"))
            mUICamera = engine::Ref<engine::Camera>(ui->gameObject().GetComponent<engine::Camera>());
    mRunningText.reserve(64);
}

BattleText* BattleTextDrawer::CreateOrGetText() {
    BattleText* text = nullptr;
    // Pool entries whose text no longer exists are dropped on the way, until a live one is found
    // or the pool is empty.
    while (!text && !mTextPool.empty()) {
        text = mTextPool.front().Get();
        mTextPool.pop_front();
    }
    if (!text) {
        auto copy = engine::Instantiate(mRefText, &gameObject());
        text = copy ? copy->GetComponent<BattleText>() : nullptr;
        if (!text) return nullptr;
    }
    text->gameObject().SetActive(true);
    return text;
}

void BattleTextDrawer::ReturnToPool(BattleText* text) {
    if (!text) return;
    text->gameObject().SetActive(false);
    mTextPool.emplace_back(text);
}

void BattleTextDrawer::ShowText(engine::Vector3 position, const std::string& value, engine::Color color,
                                bool showIcon) {
    engine::Vector3 anchor = position + engine::Vector3{0, -1, 0};
    // The world anchor remains the position if there is no main camera or the layer has no
    // RectTransform.
    engine::Vector3 point = anchor;
    if (auto* main = engine::Camera::Main()) {
        engine::Vector3 screen = main->WorldToScreenPoint(anchor);
        auto* parent = gameObject().GetComponent<engine::RectTransform>();
        if (parent)
            engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*parent, {screen.x, screen.y},
                                                                             mUICamera.Get(), point);
    }
    BattleText* text = CreateOrGetText();
    if (!text) return;
    if (auto* label = text->Text.Get()) {
        label->text = value;
        label->color = color;
    }
    text->transform().SetPosition(point);
    if (auto* icon = text->IconImage.Get()) {
        icon->gameObject().SetActive(showIcon);
        icon->color = color;
    }
    // Read after the text has been placed, because LateUpdate adds its offsets to this starting
    // point.
    auto now = static_cast<float>(engine::Time::SinceStart());
    engine::Vector2 anchored;
    if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>()) anchored = rect->AnchoredPosition();
    mRunningText.push_back({now, now + 1, engine::Ref<BattleText>(text),
                            engine::Random::Range(-1.0f, 1.0f) * mHorizontalRandom, anchored});
}

void BattleTextDrawer::LateUpdate() {
    auto now = static_cast<float>(engine::Time::SinceStart());
    // Runs backwards so that erasing an entry shifts only entries already handled.
    for (std::size_t i = mRunningText.size(); i-- > 0;) {
        RunningText& running = mRunningText[i];
        BattleText* text = running.TextObject.Get();
        // A text that has vanished is null here; ReturnToPool ignores it and only the record goes.
        if (!text || now > running.EndTime) {
            ReturnToPool(text);
            mRunningText.erase(mRunningText.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // t runs from 0 to 1. With the default curves, a RandomValue of 0.25 at t = 0.5 puts the
        // text 12.5 units sideways and 50 up, at full alpha and scale 1.
        float t = (now - running.StartTime) / (running.EndTime - running.StartTime);
        if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(running.StartAnchoredPos +
                                      engine::Vector2{running.RandomValue * t * 100, mTextCurveY.Evaluate(t) * 100});
        float alpha = mTextCurveAlpha.Evaluate(t);
        if (auto* label = text->Text.Get()) {
            label->color.a = alpha;
            if (auto* icon = text->IconImage.Get(); icon && icon->gameObject().ActiveSelf())
                icon->color = {label->color.r, label->color.g, label->color.b, alpha};
        }
        float scale = mDefaultTextSize * mTextSizeCurve.Evaluate(t);
        text->transform().localScale = {scale, scale, scale};
    }
}
