// The mode windows in an offscreen window: mode_windows_screenshot ASSETS FOLDER opens the daily
// dungeon's list, its start popup and the endless-wave window over an empty screen, writes a PNG
// of each into FOLDER and checks that each shows something: several colours, unlike the screen
// without it.
#include <cstdio>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupDailyDungeon.h"
#include "modes/PopupDailyDungeonStart.h"
#include "tests/app/window/LobbyWindowStage.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/WindowShot.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "mode_windows_screenshot: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: mode_windows_screenshot ASSETS FOLDER");
    ScreenHarness screen(argv[1], argv[2], "mode windows");
    if (!screen.error.empty()) return Fail(screen.error);
    UserManager* model = LobbyWindowStage::Player(screen);
    model->Level = 5;
    model->DailyDungeonPlayCount = 3;
    model->MaxInfiniteWave = 35;
    model->TodayInfiniteWaveClearCount = 2;

    LobbyWindowStage stage(screen);
    if (!stage.error.empty()) return Fail(stage.error);
    auto* registry = stage.registry;
    std::string why;

    auto* list = registry->PopupDailyDungeon();
    if (!list) return Fail("no daily-dungeon list");
    list->OpenPopup();
    if (!ShotShowsWindow(screen, "daily_dungeon.png", stage.empty, why)) return Fail(why);
    list->Close();

    auto* start = registry->PopupDailyDungeonStart();
    if (!start) return Fail("no daily-dungeon start popup");
    std::vector<DailyDungeonProto> rows;
    for (const auto& [id, row] : DataManager::DailyDungeons())
        if (row.Day == DayOfWeek::Wednesday) rows.push_back(row);
    start->OpenPopup(rows);
    if (!ShotShowsWindow(screen, "daily_dungeon_start.png", stage.empty, why)) return Fail(why);
    start->Close();

    auto* wave = registry->InfiniteWavePanel();
    if (!wave) return Fail("no endless-wave window");
    wave->OpenPanel();
    if (!ShotShowsWindow(screen, "infinite_wave.png", stage.empty, why)) return Fail(why);
    return 0;
}
