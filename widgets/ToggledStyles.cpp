/*
 * Ties the look of an object to the toggle found for it. Awake lets the subclass take its target,
 * subscribes to the toggle and applies the present state; without a toggle it does nothing and
 * leaves the object as it is.
 */
#include "widgets/ToggledStyles.h"

#include "engine/Log.h"

void ToggledStyleBase::Awake() {
    auto* toggle = GetComponentInParent<engine::Toggle>();
    if (!toggle) return;
    mToggle = engine::Ref<engine::Toggle>(toggle);
    if (!TakeTarget()) {
        engine::Log::Error("Toggle style on '" + gameObject().Name() + "' has nothing to restyle on its object");
        return;
    }
    engine::Ref<ToggledStyleBase> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (auto* style = self.Get()) style->Apply(on);
    });
    // The listener hears only later changes, so the starting state is applied here.
    Apply(toggle->IsOn());
}

bool ToggledColor::TakeTarget() {
    mImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (!mImage) return false;
    // The colour found here serves as the off look, so it must be saved before the first Apply
    // overwrites it.
    mToggleOffColor = mImage->color;
    return true;
}

void ToggledColor::Apply(bool on) {
    auto* image = mImage.Get();
    if (!image) return;
    image->color = on ? ToggleOnColor : mToggleOffColor;
    image->SetEnabled(image->HasSprite());
}

bool ToggledImage::TakeTarget() {
    mImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (!mImage) return false;
    mToggleOffSprite = mImage->sprite;
    return true;
}

void ToggledImage::Apply(bool on) {
    auto* image = mImage.Get();
    if (!image) return;
    image->sprite = on ? ToggleOnSprite : mToggleOffSprite;
    // When the current state has no sprite, the image is disabled instead of being drawn without
    // one.
    image->SetEnabled(image->HasSprite());
}

bool ToggledTextColor::TakeTarget() {
    mText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    return static_cast<bool>(mText);
}

void ToggledTextColor::Apply(bool on) {
    if (auto* text = mText.Get()) text->color = on ? mColor_Enable : mColor_Disable;
}
