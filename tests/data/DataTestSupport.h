// Shared helpers of the data tests: the minimal fixture set and quiet logging.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"

inline std::filesystem::path MinimalFixtureFolder() {
    return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "tests/data/fixtures/minimal";
}

inline DataAssets MinimalAssets() {
    DataAssets assets;
    LoadOutcome read = DataManager::LoadDataAssets(MinimalFixtureFolder(), assets);
    EXPECT_TRUE(read.ok) << read.Describe();
    return assets;
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEchoLevel(99); }
};
