// Texts of the shipped string tables that must say what the game does.
#include <gtest/gtest.h>

#include <string>

#include "engine/Resources.h"
#include "framework/StringTable.h"

namespace {

class ShippedTextsTest : public ::testing::Test {
protected:
    ShippedTextsTest() {
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        StringTable::ResetForNewProcess();
    }
    ~ShippedTextsTest() override { StringTable::ResetForNewProcess(); }
};

}  // namespace

// A heal card heals Tankers alone (the heal rule skips the other classes): its text says so.
TEST_F(ShippedTextsTest, TheHealCardsTextPromisesTankersOnly) {
    constexpr int kHealingRainDescription = 321001;
    const std::string en = StringTable::GetString(kHealingRainDescription, SupportedLanguage::EN);
    const std::string kr = StringTable::GetString(kHealingRainDescription, SupportedLanguage::KR);
    EXPECT_NE(en.find("Tanker"), std::string::npos) << en;
    EXPECT_NE(kr.find("탱커"), std::string::npos) << kr;
}
