// The store's screens in an offscreen window: store_screenshots ASSETS FOLDER draws the store
// page's general tab (its package list on top), a chest reveal half done, the pot preview of the
// Mega chest, the spending-reward tab, the hidden offer of a chapter package, the honour-bell
// store and the season-pass page, writes one PNG of each into FOLDER and checks that each shows
// something: several colours, and the popups unlike the page beneath them; no sprite drawn may lack
// its picture (png_check then finds the general tab drawn in pictures, not boxes).
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Resources.h"
#include "framework/ResourceManager.h"
#include "framework/TemplateKit.h"
#include "lobby/MainWindowLinker.h"
#include "server/Envelope.h"
#include "store/MainStoreDialog.h"
#include "store/PopupGotcha.h"
#include "store/PopupPotInfo.h"
#include "store/StoreStandIns.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/ScreenshotColours.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "store_screenshots: %s\n", why.c_str());
    return 1;
}

// The accrued tab's one call, the money spent, and the pass page's, the season end.
class SpentBackend : public Transport {
public:
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        auto reply = std::make_shared<TransportReply>();
        nlohmann::json data = {{"InfoResultPayload", {{"UserData", {{"AccruePay", {{"Value", "20.97"}}}}}}},
                               {"Data", {{"ShamanPassInitTime", "2099-01-01T00:00:00.000Z"}}}};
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
    model.Currency.HonorBell = 120;
    model.BellItemBuyList = {{6, 1}};
    for (const auto& [id, row] : DataManager::ShamanPasses())
        model.ShamanPassData[id] = {id, id <= 2 ? row.Count : id == 3 ? 2 : 0, id <= 1, false};
    model.HiddenStoreData["Stage 3 Clear Package"] =
        HiddenStoreData(engine::DateTime::UtcNow() + engine::TimeSpan::FromHours(5));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: store_screenshots ASSETS FOLDER");
    ScreenHarness screen(argv[1], argv[2], "store");
    if (!screen.error.empty()) return Fail(screen.error);
    auto* model = engine::GameObject::Create("UserManager", screen.managers.get())->AddComponent<UserManager>();
    FillModel(*model);
    auto* network = engine::GameObject::Create("NetworkManager", screen.managers.get())->AddComponent<NetworkManager>();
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
    screen.Steps(5);
    // On the strip the page sits two pages left of the main page; here it fills the window.
    if (auto* rect = store->Rect()) rect->SetAnchoredPosition({0, 0});

    if (!screen.Shoot("general.png")) return Fail("no screenshot of the general tab");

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
    screen.Steps(70);
    if (!screen.Shoot("reveal.png")) return Fail("no screenshot of the reveal");
    reveal->Close();

    auto* preview = registry->PopupPotInfo();
    if (!preview) return Fail("no pot preview");
    preview->OpenPopup(*DataManager::Stores().Find(24));
    screen.Steps(70);
    if (!screen.Shoot("preview.png")) return Fail("no screenshot of the pot preview");
    preview->Close();

    store->OnValueChangedTab(1);
    screen.Steps(20);
    if (!screen.Shoot("accrue.png")) return Fail("no screenshot of the spending-reward tab");

    store->OnValueChangedTab(0);
    auto* offer = registry->PopupHiddenPackage();
    if (!offer) return Fail("no hidden offer");
    offer->OpenPopup("Stage 3 Clear Package");
    screen.Steps(70);
    if (!screen.Shoot("hidden_offer.png")) return Fail("no screenshot of the hidden offer");
    offer->Close();

    auto* bells = registry->PopupBellStore();
    if (!bells) return Fail("no bell store");
    bells->OpenPopup();
    screen.Steps(70);
    if (!screen.Shoot("bell_store.png")) return Fail("no screenshot of the bell store");
    bells->Close();
    store->Close();

    auto passObject = engine::Instantiate(engine::Resources::Load(StoreTemplates::MAIN_SHAMAN_PASS_DIALOG), canvas.get());
    auto* pass = passObject ? passObject->GetComponent<MainShamanPassDialog>() : nullptr;
    if (!pass) return Fail("no season pass page");
    screen.Steps(2);
    pass->Open();
    screen.Steps(40);
    if (auto* rect = pass->Rect()) rect->SetAnchoredPosition({0, 0});
    screen.Steps(2);
    if (!screen.Shoot("season_pass.png")) return Fail("no screenshot of the season pass");

    std::set<ScreenshotPixel> general = ScreenshotColours(screen.folder / "general.png");
    for (const char* name : {"general.png", "reveal.png", "preview.png", "accrue.png", "hidden_offer.png", "bell_store.png",
                             "season_pass.png"}) {
        std::set<ScreenshotPixel> colours = ScreenshotColours(screen.folder / name);
        std::printf("store_screenshots: %s %zu colours\n", name, colours.size());
        if (colours.size() < 4) return Fail(std::string(name) + " is blank");
        if (std::string(name) != "general.png" && colours == general) return Fail(std::string(name) + " looks like the page");
    }
    for (const auto& missing : screen.window->MissingSprites()) std::fprintf(stderr, "store_screenshots: no picture %s\n", missing.c_str());
    if (!screen.window->MissingSprites().empty()) return Fail("the store drew sprites without a picture");
    return 0;
}
