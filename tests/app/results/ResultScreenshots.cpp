// The stage result in an offscreen window: result_screenshots ASSETS FOLDER draws a three-star
// clear of stage 1005 with gold, a heart, two cards and a chest and writes stage_result.png into
// FOLDER (png_check then looks at it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle_screens/PopupStageResult.h"
#include "data/DataManager.h"
#include "engine/AssetBundles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "framework/LocalizationBase.h"
#include "framework/ResourceManager.h"
#include "framework/SharedArt.h"
#include "framework/TemplateKit.h"
#include "framework/WindowManager.h"

namespace {

// Returns 1, so main can print the reason and leave with a failing exit code in a single return.
int Fail(const std::string& why) {
    std::fprintf(stderr, "result_screenshots: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: result_screenshots ASSETS FOLDER");
    // Both drivers are chosen before SdlPresenter::Open, because SDL reads these variables when
    // its subsystems start. The run then needs neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path assets = argv[1], folder = argv[2];
    std::filesystem::create_directories(folder);
    engine::Log::SetEchoLevel(2);
    engine::Resources::SetAssetsFolder(assets.string());
    // The shipped bundles cached as a first launch caches them, so the rewards show their pictures.
    engine::AssetBundles::SetCacheFolder((folder / "bundles").string());
    // Without a manifest nothing is downloaded and the run goes on; sprites without a picture are
    // looked for at the end.
    if (auto bundles = engine::AssetBundles::ReadManifest())
        for (const auto& bundle : *bundles) engine::AssetBundles::Download(bundle);
    if (!DataManager::StaticLoadProtoData(assets / "bundles/GameDatas").ok) return Fail("the tables do not load");
    LocalizationBase::SetLanguage(SupportedLanguage::EN);

    auto presenter = engine::SdlPresenter::Open("results");
    if (!presenter) return Fail("no offscreen window");
    // Taken before the presenter is moved into the engine. The move changes the owner and not the
    // object, so the pointer holds as long as eng does.
    engine::SdlPresenter* window = presenter.get();
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::move(presenter));

    // Locals are destroyed in reverse order, so the canvas and the managers go before the engine
    // declared above them.
    auto managers = engine::GameObject::Create("Managers");
    managers->AddComponent<WindowManager>();
    managers->AddComponent<EventManager>();
    SetSharedArt(*managers->AddComponent<ResourceManager>());
    auto* model = engine::GameObject::Create("UserManager", managers.get())->AddComponent<UserManager>();
    model->TutorialStep = TutorialStep::OpenStageLevel;
    model->Level = 3;
    auto* game = engine::GameObject::Create("GameInstanceManager", managers.get())->AddComponent<GameInstanceManager>();
    game->SetEnabled(false);  // its start-up would change to the title
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1005)));
    // Both templates are registered before the linker exists and is asked for its popup.
    RegisterBattlePopupTemplates();
    RegisterLevelUpTemplate();

    auto canvas = engine::GameObject::Create("MainCanvas");
    TemplateKit::ScreenRoot(*canvas, 0);
    auto registryObject = engine::GameObject::Create("BattleWindowLinker", canvas.get());
    registryObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* registry = registryObject->AddComponent<BattleWindowLinker>();
    // A few frames for the new components to start up before the popup is asked for.
    for (int i = 0; i < 3; ++i) eng.Step();

    auto* popup = registry->StageResult();
    if (!popup) return Fail("no stage result");
    // Filled by hand, so no server takes part. Each kind of reward gets a value, which gives the
    // window something to draw for all of them.
    auto reply = std::make_shared<ResponseBattleEnd>();
    reply->GetGold = 250;
    reply->Gold = 250;
    reply->GetHeart = 1;
    reply->GetCards = {{1000001, 3}, {1000002, 5}};
    reply->Chests = {{103, 1}};
    popup->OpenPopup(BattleFinishType::Clear, 3, reply);
    // The stars light over 1.5 s; the window fades in over one second.
    for (int i = 0; i < 150; ++i) eng.Step();
    // The picture is saved before the sprites are judged, so a run that fails on the next line
    // still leaves its PNG to look at.
    if (!window->SaveScreenshot((folder / "stage_result.png").string())) return Fail("no screenshot of the stage result");
    if (!window->MissingSprites().empty()) return Fail("the stage result drew sprites without a picture");

    return 0;
}
