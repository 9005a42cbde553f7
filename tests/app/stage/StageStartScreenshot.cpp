// The stage start popup in an offscreen window: stage_start_screenshot ASSETS FOLDER opens the
// popup of stage 5 (a boss, its drops, items held) over an empty screen, writes a PNG of each
// into FOLDER and checks that the popup shows something: several colours, unlike the screen
// without it.
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Enum.h"
#include "framework/ResourceManager.h"
#include "framework/TemplateKit.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/StageSelectTemplates.h"
#include "lobby/StageStartPopup.h"
#include "lobby/StageStartTemplates.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/ScreenshotColours.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "stage_start_screenshot: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: stage_start_screenshot ASSETS FOLDER");
    ScreenHarness screen(argv[1], argv[2], "stage start");
    if (!screen.error.empty()) return Fail(screen.error);
    for (StageIconType t : engine::EnumInfo<StageIconType>::values) screen.art->TailsmanIcons[t] = "Talisman";
    auto* model = engine::GameObject::Create("UserManager", screen.managers.get())->AddComponent<UserManager>();
    model->TutorialStep = TutorialStep::OpenStageLevel;
    std::map<int, StageData> records;
    for (int n = 1; n <= 5; ++n) records[1000 + n] = StageData(n, StageLevel::Easy, n < 5 ? 3 : 2);
    model->UpdateStages(records);
    model->StageItems = {{1, 3}, {2, 1}};
    RegisterStageSelectTemplates();
    RegisterStageStartTemplates();

    auto canvas = engine::GameObject::Create("MainCanvas");
    TemplateKit::ScreenRoot(*canvas, 0);
    auto registryObject = engine::GameObject::Create("MainWindowLinker", canvas.get());
    registryObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* registry = registryObject->AddComponent<MainWindowLinker>();
    screen.Steps(5);
    if (!screen.Shoot("empty.png")) return Fail("no screenshot of the empty screen");

    auto* popup = registry->PopupStageStart();
    const StageProto* stage = DataManager::AllStages().Find(1005);
    if (!popup || !stage) return Fail("no start popup or no stage 5");
    popup->OpenPopup(*stage);
    popup->OnClickItem(0);
    // A window fades in over one second.
    screen.Steps(70);
    if (!screen.Shoot("stage_start.png")) return Fail("no screenshot of the start popup");

    const auto empty = ScreenshotColours(screen.folder / "empty.png"), shown = ScreenshotColours(screen.folder / "stage_start.png");
    std::printf("stage_start_screenshot: %zu colours\n", shown.size());
    if (shown.size() < 4) return Fail("the start popup is blank");
    if (shown == empty) return Fail("the start popup looks like the empty screen");
    return 0;
}
