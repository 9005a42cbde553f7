/*
 * Turns the platform's language name into a game language and narrows it to one the player may
 * choose. InitialLanguage chains the steps: the system name goes through the name table, and
 * IsAvailable then decides between that result and the fallback.
 */
#include "framework/LocalizationUtility.h"

#include <array>
#include <utility>

#include "engine/Application.h"

SupportedLanguage LocalizationUtility::FromSystemLanguage(std::string_view systemLanguage) {
    // English, generic Chinese, Indonesian, Portuguese and every other name map to the fallback.
    static constexpr std::array<std::pair<std::string_view, SupportedLanguage>, 12> kLanguages{{
        {"Arabic", SupportedLanguage::AR},
        {"French", SupportedLanguage::FR},
        {"German", SupportedLanguage::DE},
        {"Japanese", SupportedLanguage::JP},
        {"Korean", SupportedLanguage::KR},
        {"Russian", SupportedLanguage::RU},
        {"Spanish", SupportedLanguage::ES},
        {"Thai", SupportedLanguage::TH},
        {"Turkish", SupportedLanguage::TU},
        {"Vietnamese", SupportedLanguage::VT},
        {"ChineseSimplified", SupportedLanguage::CN},
        {"ChineseTraditional", SupportedLanguage::TW},
    }};
    // The whole name must match, letter case included: "Korean" gives KR, while "korean" or
    // "Chinese" runs through the table and ends at the fallback.
    for (const auto& [name, language] : kLanguages)
        if (name == systemLanguage) return language;
    return FallbackLanguage;
}

SupportedLanguage LocalizationUtility::GetSystemDefaultLanguage() {
    return FromSystemLanguage(engine::Application::systemLanguage);
}

bool LocalizationUtility::IsAvailable(SupportedLanguage language) {
    return language == SupportedLanguage::KR || language == SupportedLanguage::EN;
}

SupportedLanguage LocalizationUtility::InitialLanguage() {
    SupportedLanguage device = GetSystemDefaultLanguage();
    // The table knows more languages than can be chosen: "Japanese" maps to JP, which IsAvailable
    // rejects, so the first run starts in EN.
    return IsAvailable(device) ? device : FallbackLanguage;
}
