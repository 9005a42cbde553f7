#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/LocalizationBase.h"
#include "framework/StringTable.h"

// A fresh engine over the small EN and KR tables under tests/framework/fixtures (FR there is
// malformed, the other languages have none), in English, with the log captured.
class StringTableTest : public ::testing::Test {
protected:
    StringTableTest() : mFormerAssets(engine::Resources::AssetsFolder()) {
        engine::Log::SetEchoLevel(99);
        UseAssets(std::string(BRACKMOOR_SOURCE_DIR) + "/tests/framework/fixtures");
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
    }
    ~StringTableTest() override {
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::KR);
        engine::Resources::SetAssetsFolder(mFormerAssets);
    }
    // Tables come from this assets folder from the next lookup on.
    void UseAssets(const std::string& folder) {
        engine::Resources::SetAssetsFolder(folder);
        StringTable::ResetForNewProcess();
    }

    engine::Engine eng;
    engine::LogCapture log;

private:
    std::string mFormerAssets;
};
