// A text label showing one string-table text, in the font of its style for the current language.
#pragma once
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/LocalizationBase.h"
#include "framework/StringFontStyle.h"

class LocalizedText : public LocalizationBase {
public:
    static constexpr const char* NONE_TEXT = "NONE Text";

    int StringTableId = -1;  // negative: no text chosen
    StringFontStyle FontStyle = StringFontStyle::Normal;

    void OnLanguageChanged() override;
    engine::Component* GetTargetUIComponent() override;

private:
    engine::Ref<engine::Text> mTargetText;
};
