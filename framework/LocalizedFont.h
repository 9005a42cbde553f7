// A text label whose font follows the current language; its text is left alone.
#pragma once
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/LocalizationBase.h"
#include "framework/StringFontStyle.h"

class LocalizedFont : public LocalizationBase {
public:
    StringFontStyle FontStyle = StringFontStyle::Normal;

    void OnLanguageChanged() override;
    engine::Component* GetTargetUIComponent() override;

private:
    engine::Ref<engine::Text> mTargetText;
};
