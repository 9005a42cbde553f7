// Greys a button and its label out when the button is shown while not interactable; shown while
// interactable it gets the colours it had at set-up. A change of the flag while shown does not recolour.
#pragma once
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class ButtonSprite : public engine::Component {
public:
    engine::Color mColor_DisableImage{221 / 255.0f, 224 / 255.0f, 224 / 255.0f, 1};
    engine::Color mColor_DisableText{87 / 255.0f, 87 / 255.0f, 87 / 255.0f, 1};

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::Image> mImage;
    engine::Ref<engine::Text> mText;
    engine::Color mColor_EnableImage, mColor_EnableText;
};
