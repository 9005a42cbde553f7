// The login calendars in an offscreen window: reward_windows_screenshot ASSETS FOLDER opens the
// daily calendar (three days taken), the special calendar and the special day's double offer
// over an empty screen, writes a PNG of each into FOLDER and checks that each shows something:
// several colours, unlike the screen without it.
#include <cstdio>
#include <set>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainWindowLinker.h"
#include "modes/ModeStandIns.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/ScreenshotColours.h"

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
    auto* model = engine::GameObject::Create("UserManager", screen.managers.get())->AddComponent<UserManager>();
    model->TutorialStep = TutorialStep::OpenStageLevel;
    model->DailyRewardNumber = 3;
    model->SpecialDailyReward = 2;
    RegisterLobbyTitleTemplates();
    RegisterModeTemplates();

    auto canvas = engine::GameObject::Create("MainCanvas");
    TemplateKit::ScreenRoot(*canvas, 0);
    auto registryObject = engine::GameObject::Create("MainWindowLinker", canvas.get());
    registryObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* registry = registryObject->AddComponent<MainWindowLinker>();
    screen.Steps(5);
    if (!screen.Shoot("empty.png")) return Fail("no screenshot of the empty screen");

    // Each window fades in over one second before its picture is taken.
    auto* daily = registry->PopupDailyReward();
    if (!daily) return Fail("no daily calendar");
    daily->OpenPopup(nullptr);
    screen.Steps(70);
    if (!screen.Shoot("daily_reward.png")) return Fail("no screenshot of the daily calendar");
    daily->Close();

    auto* special = registry->PopupSpecialDailyReward();
    if (!special) return Fail("no special calendar");
    special->OpenPopup(nullptr);
    screen.Steps(70);
    if (!screen.Shoot("special_daily_reward.png")) return Fail("no screenshot of the special calendar");

    auto* offer = registry->PopupSpecialDailyRewardGetItem();
    const SpecialDailyRewardProto* day3 = DataManager::SpecialDailyRewards().Find(3);
    if (!offer || !day3) return Fail("no double offer or no special day 3");
    offer->OpenPopup(*day3);
    screen.Steps(70);
    if (!screen.Shoot("special_daily_reward_get_item.png")) return Fail("no screenshot of the double offer");

    const std::set<ScreenshotPixel> empty = ScreenshotColours(screen.folder / "empty.png");
    for (const char* name : {"daily_reward.png", "special_daily_reward.png", "special_daily_reward_get_item.png"}) {
        const std::set<ScreenshotPixel> shown = ScreenshotColours(screen.folder / name);
        std::printf("reward_windows_screenshot: %s %zu colours\n", name, shown.size());
        if (shown.size() < 4 || shown == empty) return Fail(std::string(name) + " is blank");
    }
    return 0;
}
