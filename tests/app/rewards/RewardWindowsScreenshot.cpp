// The login calendars in an offscreen window: reward_windows_screenshot ASSETS FOLDER opens the
// daily calendar (three days taken), the special calendar and the special day's double offer
// over an empty screen, writes a PNG of each into FOLDER and checks that each shows something:
// several colours, unlike the screen without it.
#include <cstdio>
#include <set>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/ModeStandIns.h"
#include "tests/app/window/LobbyWindowStage.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/WindowShot.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "reward_windows_screenshot: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: reward_windows_screenshot ASSETS FOLDER");
    ScreenHarness screen(argv[1], argv[2], "reward windows");
    if (!screen.error.empty()) return Fail(screen.error);
    UserManager* model = LobbyWindowStage::Player(screen);
    model->DailyRewardNumber = 3;
    model->SpecialDailyReward = 2;

    LobbyWindowStage stage(screen);
    if (!stage.error.empty()) return Fail(stage.error);
    auto* registry = stage.registry;

    std::string why;
    auto* daily = registry->PopupDailyReward();
    if (!daily) return Fail("no daily calendar");
    daily->OpenPopup(nullptr);
    if (!ShotShowsWindow(screen, "daily_reward.png", stage.empty, why)) return Fail(why);
    daily->Close();

    auto* special = registry->PopupSpecialDailyReward();
    if (!special) return Fail("no special calendar");
    special->OpenPopup(nullptr);
    if (!ShotShowsWindow(screen, "special_daily_reward.png", stage.empty, why)) return Fail(why);

    auto* offer = registry->PopupSpecialDailyRewardGetItem();
    const SpecialDailyRewardProto* day3 = DataManager::SpecialDailyRewards().Find(3);
    if (!offer || !day3) return Fail("no double offer or no special day 3");
    offer->OpenPopup(*day3);
    if (!ShotShowsWindow(screen, "special_daily_reward_get_item.png", stage.empty, why)) return Fail(why);
    return 0;
}
