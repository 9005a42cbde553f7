// Restyle an image or a label from the state of the toggle on their object or above it: a colour,
// a sprite, a text colour. The off look is what the image showed at set-up.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

// Finds the toggle, records the off look, follows the toggle and applies its state once.
class ToggledStyleBase : public engine::Component {
public:
    void Awake() override;

protected:
    // False when the own object lacks what the style changes.
    virtual bool TakeTarget() = 0;
    virtual void Apply(bool on) = 0;
    engine::Ref<engine::Toggle> mToggle;
};

class ToggledColor : public ToggledStyleBase {
public:
    engine::Color ToggleOnColor = engine::Color::White();

protected:
    bool TakeTarget() override;
    void Apply(bool on) override;

private:
    engine::Ref<engine::Image> mImage;
    engine::Color mToggleOffColor;
};

class ToggledImage : public ToggledStyleBase {
public:
    std::string ToggleOnSprite;

protected:
    bool TakeTarget() override;
    void Apply(bool on) override;

private:
    engine::Ref<engine::Image> mImage;
    std::string mToggleOffSprite;
};

class ToggledTextColor : public ToggledStyleBase {
public:
    engine::Color mColor_Enable = engine::Color::White();
    engine::Color mColor_Disable = engine::Color::White();

protected:
    bool TakeTarget() override;
    void Apply(bool on) override;

private:
    engine::Ref<engine::Text> mText;
};
