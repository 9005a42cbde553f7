// Marks a button of the language choice with the language it stands for.
#pragma once
#include "engine/GameObject.h"
#include "framework/SupportedLanguage.h"

class LanguageButton : public engine::Component {
public:
    SupportedLanguage Language = SupportedLanguage::KR;
};
