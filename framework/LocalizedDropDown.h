// A drop-down list whose option texts and fonts follow the current language: option i shows the
// text of the i-th id, for as many options as both lists have; the other options keep their text.
#pragma once
#include <vector>

#include "engine/Dropdown.h"
#include "engine/Ref.h"
#include "framework/LocalizationBase.h"
#include "framework/StringFontStyle.h"

class LocalizedDropDown : public LocalizationBase {
public:
    std::vector<int> StringIndexList;
    StringFontStyle CaptionFontStyle = StringFontStyle::Normal;
    StringFontStyle ItemFontStyle = StringFontStyle::Normal;

    void OnLanguageChanged() override;
    engine::Component* GetTargetUIComponent() override;

private:
    engine::Ref<engine::Dropdown> mTargetDropDown;
};
