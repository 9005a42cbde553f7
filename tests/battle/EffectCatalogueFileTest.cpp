#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleBundles.h"
#include "battle/BattleEffectCatalogue.h"
#include "engine/Resources.h"

// Every line of the shipped catalogue is read, not only the first after the header: the flows load
// their gates and path hint from it.
TEST(BattleEffectCatalogueFile, EveryShippedLineReadsAndTheFlowsTemplatesAreThere) {
    engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
    auto text = BattleBundles::ReadText("BattleEffect", "effects");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    auto entries = BattleEffectCatalogue::Parse(*text, "effects.csv", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto has = [&](const char* name) {
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    };
    for (const char* name : {"FX_Portal_1", "FX_Portal_2", "FX_Portal_3", "FX_WayHelp", "FX_Clean_Ground Enemy"})
        EXPECT_TRUE(has(name)) << name;
    EXPECT_GT(entries.size(), 20u);
}
