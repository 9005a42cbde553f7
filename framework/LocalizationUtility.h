// The device's language as a game language, and which languages the player may choose.
#pragma once
#include <string_view>

#include "framework/SupportedLanguage.h"

class LocalizationUtility {
public:
    static constexpr SupportedLanguage FallbackLanguage = SupportedLanguage::EN;

    // The game language of engine::Application::systemLanguage (the platform's language names:
    // "Korean", "Japanese", "ChineseSimplified", ...); EN for any language the game lacks.
    static SupportedLanguage GetSystemDefaultLanguage();
    static SupportedLanguage FromSystemLanguage(std::string_view systemLanguage);
    // Only KR and EN can be chosen.
    static bool IsAvailable(SupportedLanguage language);
    // The language of a first run: the device's when it can be chosen, else the fallback.
    static SupportedLanguage InitialLanguage();
};
