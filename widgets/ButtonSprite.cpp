/*
 * Awake records the colours of the image and label, and OnEnable picks between these and the
 * disabled pair. Awake must come first, or OnEnable would apply colours that were never recorded.
 */
#include "widgets/ButtonSprite.h"

void ButtonSprite::Awake() {
    mButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    mImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (auto* image = mImage.Get()) mColor_EnableImage = image->color;
    mText = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
    if (auto* text = mText.Get()) mColor_EnableText = text->color;
}

void ButtonSprite::OnEnable() {
    auto* button = mButton.Get();
    // An object without a button counts as unusable and is greyed.
    bool usable = button && button->interactable;
    if (auto* image = mImage.Get()) image->color = usable ? mColor_EnableImage : mColor_DisableImage;
    if (auto* text = mText.Get()) text->color = usable ? mColor_EnableText : mColor_DisableText;
}
