/*
 * Registers the screen templates and the game's scenes, and builds the manager scene as one root
 * object that survives scene loads, with the managers on it or on its children. Templates are
 * registered first because the scene builders instantiate them by path. The manager scene is built
 * later, when it is loaded, so the transport waits in a file-level variable until
 * AddNetworkManager picks it up.
 */
#include "ManagerScene.h"

#include "BattleScreenWiring.h"
#include "LobbyWiring.h"

#include "backend/AdsManager.h"
#include "backend/AppsFlyerManager.h"
#include "backend/IAPManager.h"
#include "backend/NetworkManager.h"
#include "backend/NotificationManager.h"
#include "backend/TitlePopupTemplates.h"
#include "backend/TitleScene.h"
#include "backend/UserManager.h"
#include "battle/BattleScene.h"
#include "battle_screens/BattleScreenScene.h"
#include "data/DataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "framework/EventManager.h"
#include "framework/NetworkClickBlocker.h"
#include "framework/GameInstanceManager.h"
#include "framework/ResourceManager.h"
#include "framework/SharedArt.h"
#include "framework/RootPanelBase.h"
#include "framework/SoundClips.h"
#include "framework/SoundManager.h"
#include "framework/TemplateKit.h"
#include "framework/WindowManager.h"
#include "framework/WindowTemplates.h"
#include "lobby/MainScene.h"
#include "lobby/TutorialManager.h"
#include "modes/ModesTitleTemplates.h"
#include "widgets/FrameworkTemplates.h"

using namespace engine;

namespace {

// Gives null when the template cannot be loaded. The pointer returned does not own the instance;
// it lives under `parent`.
GameObject* Under(GameObject& parent, const char* templatePath) {
    auto t = Resources::Load(templatePath);
    return t ? Instantiate(t, &parent).get() : nullptr;
}

// BuildManagerScene takes no arguments, so RegisterGameScenes leaves the transport here for it.
// When it is null, SetTransport is not called and the network manager keeps its own default.
std::shared_ptr<Transport> gTransport;

void AddNetworkManager(GameObject& root, GameObject* blocker) {
    auto* network = GameObject::Create("NetworkManager", &root)->AddComponent<NetworkManager>();
    if (gTransport) network->SetTransport(gTransport);
    // The blocker is null when its template is missing; the link is then left unset.
    if (blocker) network->mClickBlocker = Ref<NetworkClickBlocker>(blocker->GetComponent<NetworkClickBlocker>());
    // The guest identity of this install, from the live save record (the stored one lags behind
    // until the next save).
    network->GuestCustomId = [] {
        auto* game = GameInstanceManager::Instance.Get();
        // Until the game manager exists there is no live record, so both saves are read from the
        // store. Both branches join the same two fields in the same order with no separator. They
        // must stay alike, or one install would present two guest identities.
        if (!game) return GameSaveData::Load().CachedDeviceID + std::to_string(OptionSaveData::Load().Deviceinit);
        return game->GameSave.CachedDeviceID + std::to_string(game->OptionSave.Deviceinit);
    };
}

void BuildManagerScene() {
    auto root = GameObject::Create("GameInstanceManager");
    // Keeping the root keeps its children too, which is why the managers below are created under
    // it and not beside it.
    DontDestroyOnLoad(root.get());
    auto camera = GameObject::Create("GlobalCamera", root.get());
    camera->tag = "GlobalCamera";
    camera->AddComponent<Camera>();

    root->AddComponent<EventManager>();
    GameObject::Create("WindowManager", root.get())->AddComponent<WindowManager>();
    SoundClips::FillSlots(*GameObject::Create("SoundManager", root.get())->AddComponent<SoundManager>());
    auto* resources = GameObject::Create("ResourceManager", root.get())->AddComponent<ResourceManager>();
    SetSharedArt(*resources);
    GameObject::Create("DataManager", root.get())->AddComponent<DataManager>();
    GameObject::Create("UserManager", root.get())->AddComponent<UserManager>();
    Under(*root, WindowTemplates::GLOBAL_POPUP);
    Under(*root, WindowTemplates::TOAST);
    Under(*root, WindowTemplates::SLIDE_MESSAGE);
    // Must come before AddNetworkManager, which links this blocker to the network manager.
    GameObject* blocker = Under(*root, WindowTemplates::CLICK_BLOCKER);
    Under(*root, FrameworkTemplates::LOADING_MANAGER);
    AddNetworkManager(*root, blocker);
    GameObject::Create("IAPManager", root.get())->AddComponent<IAPManager>();
    GameObject::Create("AdsManager", root.get())->AddComponent<AdsManager>();
    // Starts the attribution service (its "start" line) as it wakes.
    GameObject::Create("AppsFlyerManager", root.get())->AddComponent<AppsFlyerManager>();
    GameObject::Create("NotificationManager", root.get())->AddComponent<NotificationManager>();
    // Last, so that every manager is awake when its start-up sequence begins.
    root->AddComponent<GameInstanceManager>();
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes, std::shared_ptr<Transport> transport) {
    // Has to be set before the manager scene is first loaded, since the transport is read only
    // while that scene is built.
    gTransport = std::move(transport);
    RegisterFrameworkTemplates();
    RegisterTitlePopupTemplates();
    RegisterModesTitleTemplates();
    RegisterLobbyTemplates();
    RegisterBattleScreenTemplates();
    scenes.Register(GameInstanceManager::MANAGER_SCENE, BuildManagerScene);
    TitleScene::Register(scenes);
    scenes.Register(GameInstanceManager::MAIN_SCENE, BuildMainScene);
    // The battle, its screens and the tutorial overlay are built into one scene, with the overlay
    // last.
    scenes.Register(GameInstanceManager::BATTLE_SCENE, [] {
        BattleScene::Build();
        BattleScreenScene::Build();
        // The first stage battles are the battle tutorial: its overlay (which makes the battle's
        // layer of highlights) stands in this scene as in the lobby's.
        engine::Instantiate(engine::Resources::Load(TutorialManager::TEMPLATE));
    });
}
