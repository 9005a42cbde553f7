/*
 * Checks how the device's language name becomes a game language, and which languages a player can
 * choose. The table is run through two lookups: one keeps the device's language where the game
 * knows it, the other falls back to English unless the language can be chosen.
 */
#include "framework/LocalizationUtility.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Enum.h"

namespace {
using L = SupportedLanguage;

struct DeviceCase {
    const char* device;
    SupportedLanguage systemDefault;
    SupportedLanguage initial;
};

// Japanese, for example, maps to JP as the system default but starts in EN. Names without a
// language of their own, such as Indonesian, give EN in both columns.
const DeviceCase kDevices[] = {
    {"Korean", L::KR, L::KR},
    {"English", L::EN, L::EN},
    {"Japanese", L::JP, L::EN},
    {"Indonesian", L::EN, L::EN},
    {"Portuguese", L::EN, L::EN},
    {"Arabic", L::AR, L::EN},
    {"French", L::FR, L::EN},
    {"German", L::DE, L::EN},
    {"Russian", L::RU, L::EN},
    {"Spanish", L::ES, L::EN},
    {"Thai", L::TH, L::EN},
    {"Turkish", L::TU, L::EN},
    {"Vietnamese", L::VT, L::EN},
    {"ChineseSimplified", L::CN, L::EN},
    {"ChineseTraditional", L::TW, L::EN},
    {"Chinese", L::EN, L::EN},
    {"Unknown", L::EN, L::EN},
    {"", L::EN, L::EN},
};

class LocalizationUtilityTest : public ::testing::Test {
protected:
    // The device language is a global, so it is put back for later tests.
    ~LocalizationUtilityTest() override { engine::Application::systemLanguage = mFormer; }
    std::string mFormer = engine::Application::systemLanguage;
};

TEST_F(LocalizationUtilityTest, DeviceLanguageMapping) {
    for (const auto& c : kDevices) {
        engine::Application::systemLanguage = c.device;
        EXPECT_EQ(LocalizationUtility::GetSystemDefaultLanguage(), c.systemDefault) << c.device;
        EXPECT_EQ(LocalizationUtility::InitialLanguage(), c.initial) << c.device;
    }
}

TEST_F(LocalizationUtilityTest, OnlyKoreanAndEnglishCanBeChosen) {
    // Walks the enum's own list of values, so a language added later must also be refused until
    // this test is changed.
    for (L language : engine::EnumInfo<L>::values)
        EXPECT_EQ(LocalizationUtility::IsAvailable(language), language == L::KR || language == L::EN)
            << engine::EnumName(language);
}

}  // namespace
