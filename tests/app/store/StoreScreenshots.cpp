// The store's screens in an offscreen window: store_screenshots ASSETS FOLDER draws the store
// page's general tab, a chest reveal half done, the pot preview of the Mega chest and the
// spending-reward tab, writes one PNG of each into FOLDER and checks that each shows something:
// several colours, and the reveal and the preview unlike the page beneath them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_image.h>

#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/AssetBundles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/EventManager.h"
#include "framework/LocalizationBase.h"
#include "framework/ResourceManager.h"
#include "framework/TemplateKit.h"
#include "framework/WindowManager.h"
#include "lobby/MainWindowLinker.h"
#include "server/Envelope.h"
#include "store/MainStoreDialog.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/StoreStandIns.h"

namespace {

struct Pixel {
    Uint8 r, g, b;
    bool operator<(const Pixel& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "store_screenshots: %s\n", why.c_str());
    return 1;
}

// The colours of a picture, sampled on a grid; empty when it cannot be read.
std::set<Pixel> Colours(const std::filesystem::path& file) {
    std::set<Pixel> colours;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return colours;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < image->h; y += 5)
        for (int x = 0; x < image->w; x += 5) {
            auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
            colours.insert({p[0], p[1], p[2]});
        }
    SDL_FreeSurface(image);
    return colours;
}

// The accrued tab's one call: the money spent.
class SpentBackend : public Transport {
public:
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        auto reply = std::make_shared<TransportReply>();
        nlohmann::json data = {{"InfoResultPayload", {{"UserData", {{"AccruePay", {{"Value", "20.97"}}}}}}}};
        reply->Deliver(server::SuccessReply(call.CallId, data).dump());
        return reply;
    }
    std::string Describe() const override { return "spent"; }
};

void FillModel(UserManager& model) {
    model.ID = "P-1";
    model.TutorialStep = TutorialStep::OpenStageLevel;
    model.Currency.Gold = 5000;
    model.Currency.FreeCash = 300;
    DailySummonData summon;
    summon.Cards[1] = {1000005, false, 1};
    summon.Cards[2] = {1000001, true, 10};
    summon.Cards[3] = {1000003, false, 5};
    summon.Cards[4] = {2000004, false, 2};
    summon.FreeChest[102] = false;
    model.DailySummon = summon;
    model.AccrueDatas = {{1, true}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: store_screenshots ASSETS FOLDER");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path assets = argv[1], folder = argv[2];
    std::filesystem::create_directories(folder);
    engine::Log::SetEchoLevel(2);
    engine::Resources::SetAssetsFolder(assets.string());
    engine::AssetBundles::SetCacheFolder((folder / "no-cache").string());
    if (!DataManager::StaticLoadProtoData(assets / "bundles/GameDatas").ok) return Fail("the tables do not load");
    LocalizationBase::SetLanguage(SupportedLanguage::EN);

    auto presenter = engine::SdlPresenter::Open("store");
    if (!presenter) return Fail("no offscreen window");
    engine::SdlPresenter* window = presenter.get();
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::move(presenter));

    auto managers = engine::GameObject::Create("Managers");
    managers->AddComponent<WindowManager>();
    managers->AddComponent<EventManager>();
    auto* art = managers->AddComponent<ResourceManager>();
    art->EmptyGradeBG = "empty_bg";
    auto* model = engine::GameObject::Create("UserManager", managers.get())->AddComponent<UserManager>();
    FillModel(*model);
    auto* network = engine::GameObject::Create("NetworkManager", managers.get())->AddComponent<NetworkManager>();
    network->SetTransport(std::make_shared<SpentBackend>());
    network->SetUi(std::make_shared<LoggedNetworkUi>());
    RegisterStoreTemplates();

    auto canvas = engine::GameObject::Create("MainCanvas");
    TemplateKit::ScreenRoot(*canvas, 0);
    auto page = engine::Instantiate(engine::Resources::Load(StoreTemplates::MAIN_STORE_DIALOG), canvas.get());
    auto* store = page ? page->GetComponent<MainStoreDialog>() : nullptr;
    if (!store) return Fail("no store page");
    // The registry's windows draw over the page, as in the lobby.
    auto registryObject = engine::GameObject::Create("MainWindowLinker", canvas.get());
    registryObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* registry = registryObject->AddComponent<MainWindowLinker>();
    store->Open();
    for (int i = 0; i < 5; ++i) eng.Step();
    // On the strip the page sits two pages left of the main page; here it fills the window.
    if (auto* rect = store->Rect()) rect->SetAnchoredPosition({0, 0});

    auto shoot = [&](const char* name) {
        eng.Step();
        return window->SaveScreenshot((folder / name).string());
    };
    if (!shoot("general.png")) return Fail("no screenshot of the general tab");

    auto* reveal = registry->PopupGotcha();
    if (!reveal) return Fail("no reveal");
    ChestData chest;
    chest.ID = 106;
    chest.GetGold = 1200;
    chest.GetFreeCash = 20;
    for (int card : {1000001, 1000003, 1000005}) chest.GetCards[card] = 3;
    reveal->OpenPopup(chest);
    for (int i = 0; i < 3; ++i) reveal->OnClickOpenItems();
    // A window fades in over one second.
    for (int i = 0; i < 70; ++i) eng.Step();
    if (!shoot("reveal.png")) return Fail("no screenshot of the reveal");
    reveal->Close();

    auto* preview = registry->PopupPotInfo();
    if (!preview) return Fail("no pot preview");
    preview->OpenPopup(*DataManager::Stores().Find(24));
    for (int i = 0; i < 70; ++i) eng.Step();
    if (!shoot("preview.png")) return Fail("no screenshot of the pot preview");
    preview->Close();

    store->OnValueChangedTab(1);
    for (int i = 0; i < 20; ++i) eng.Step();
    if (!shoot("accrue.png")) return Fail("no screenshot of the spending-reward tab");

    std::set<Pixel> general = Colours(folder / "general.png");
    for (const char* name : {"general.png", "reveal.png", "preview.png", "accrue.png"}) {
        std::set<Pixel> colours = Colours(folder / name);
        std::printf("store_screenshots: %s %zu colours\n", name, colours.size());
        if (colours.size() < 4) return Fail(std::string(name) + " is blank");
        if (std::string(name) != "general.png" && colours == general) return Fail(std::string(name) + " looks like the page");
    }
    return 0;
}
