// The quest windows in an offscreen window: quest_windows_screenshot ASSETS FOLDER opens the daily
// quest popup (an empty slot, one quest done, one under way) and the achievement popup (one to
// claim, one under way, one claimed) over an empty screen, writes a PNG of each into FOLDER and
// checks that each shows something: several colours, unlike the screen without it.
#include <cstdio>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupAchievement.h"
#include "modes/PopupDailyQuest.h"
#include "tests/app/window/LobbyWindowStage.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/WindowShot.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "quest_windows_screenshot: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: quest_windows_screenshot ASSETS FOLDER");
    ScreenHarness screen(argv[1], argv[2], "quest windows");
    if (!screen.error.empty()) return Fail(screen.error);
    UserManager* model = LobbyWindowStage::Player(screen);
    model->Level = 5;
    QuestData quests;
    quests.ChestID = 121;
    quests.Point = 20;
    quests.InfoData = {{-1, 0}, {1, 7}, {2, 1}};
    model->DailyQuest = quests;
    for (const AchievementData& record : {AchievementData{1301, 0, false}, AchievementData{1041, 10, false},
                                          AchievementData{1001, 12, true}})
        model->Achivements[record.ID] = record;

    LobbyWindowStage stage(screen);
    if (!stage.error.empty()) return Fail(stage.error);
    auto* registry = stage.registry;
    std::string why;

    auto* daily = registry->PopupDailyQuest();
    if (!daily) return Fail("no daily quest popup");
    daily->OpenPopup();
    // The first opening explains the quests over the popup; the picture is of the quests.
    if (auto* help = registry->PopupHelp()) help->Close();
    if (!ShotShowsWindow(screen, "daily_quest.png", stage.empty, why)) return Fail(why);
    daily->Close();
    screen.Steps(70);

    auto* achievements = registry->PopupAchievement();
    if (!achievements) return Fail("no achievement popup");
    achievements->OpenPopup();
    if (!ShotShowsWindow(screen, "achievement.png", stage.empty, why)) return Fail(why);
    return 0;
}
