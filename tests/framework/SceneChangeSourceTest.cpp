// Every scene change goes through GameInstanceManager's: it saves, closes and restores the window
// stack, shows the loading canvas and runs the scene-change resets. A bare engine load skips all
// of that (the lobby's root panel never opens and no button answers), so none is allowed outside
// the game instance manager itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/Files.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> DirectLoads(const fs::path& file) {
    static const std::regex load(R"(\bLoadScene(Async)?\s*\()");
    std::vector<std::string> found;
    auto read = engine::ReadFile(file);
    if (!read) return found;
    const std::string text = std::regex_replace(*read, std::regex("//[^\n]*"), "");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), load); it != std::sregex_iterator(); ++it) {
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n'));
        found.push_back(file.string() + ":" + std::to_string(line));
    }
    return found;
}
}  // namespace

TEST(SceneChanges, GoThroughTheGamesSceneChangeOnly) {
    const fs::path root = BRACKMOOR_SOURCE_DIR;
    const fs::path allowed = root / "framework" / "GameInstanceManager.cpp";
    std::vector<std::string> found;
    for (const char* folder : {"framework", "widgets", "backend", "battle", "units", "battle_screens", "lobby", "cards",
                               "store", "modes", "app"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || entry.path() == allowed) continue;
            for (auto& f : DirectLoads(entry.path())) found.push_back(f);
        }
    }
    std::string list;
    for (auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "change scenes through GameInstanceManager::ChangeSceneAsync:" << list;
}
