// The lobby scene as the game builds it, over the lobby popups' fixture: the bus, the lobby's
// templates with test pages for the store, card and pass folders, a network manager whose
// backend is a script (each cloud function answered by a test's responder, every call recorded),
// and the windows of the folders above the lobby as recorded stand-ins that the test closes.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LobbyPopupFixture.h"
#include "backend/NetworkManager.h"
#include "backend/PlayerModelServices.h"
#include "engine/Trace.h"
#include "framework/EventManager.h"
#include "lobby/LobbyFirstPage.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPageTemplates.h"
#include "lobby/MainChallengeDialog.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainScene.h"
#include "lobby/MainSwipe.h"
#include "lobby/MainWindowLinker.h"
#include "server/Envelope.h"

// Answers cloud functions from a script; an unscripted function answers an empty success.
// A responder may return a refusal (Refusal(code)) or hold the call unanswered (Unanswered()).
class ScriptedBackend : public Transport {
public:
    using Responder = std::function<nlohmann::json(const nlohmann::json& body)>;

    static nlohmann::json Refusal(int code) { return {{"cloudScriptErrorCode", code}, {"stack", 1}}; }
    static nlohmann::json Unanswered() { return {{"__unanswered", true}}; }
    // An error envelope from the backend itself (not a function's refusal).
    static nlohmann::json BackendFailure() { return {{"__failure", true}}; }
    // The backend cannot be reached.
    static nlohmann::json Unreachable() { return {{"__unreachable", true}}; }

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        auto reply = std::make_shared<TransportReply>();
        if (call.Kind != protocol::CallKind::Cloud) {
            reply->Deliver(server::SuccessReply(call.CallId, nlohmann::json::object()).dump());
            return reply;
        }
        calls.push_back(call.Name);
        bodies.push_back(call.Body);
        auto it = responders.find(call.Name);
        nlohmann::json result = it == responders.end() ? nlohmann::json::object() : it->second(call.Body);
        if (result.is_object() && result.contains("__unanswered")) return reply;  // never delivered
        if (result.is_object() && result.contains("__unreachable")) {
            reply->Deliver(server::ErrorReply(call.CallId, -1, "ConnectionFailed", "unreachable").dump(), 0, true);
            return reply;
        }
        if (result.is_object() && result.contains("__failure")) {
            reply->Deliver(server::ErrorReply(call.CallId, -1, "ServiceUnavailable", "down").dump());
            return reply;
        }
        nlohmann::json data = {{"FunctionName", call.Name}, {"FunctionResult", result}, {"Logs", nlohmann::json::array()}};
        reply->Deliver(server::SuccessReply(call.CallId, data).dump());
        return reply;
    }
    std::string Describe() const override { return "scripted"; }

    int Calls(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }

    std::map<std::string, Responder> responders;
    std::vector<std::string> calls;
    std::vector<nlohmann::json> bodies;
};

// The network's error popups, recorded and closed by the test.
class SilentNetworkUi : public NetworkUi {
public:
    Result ShowPopup(int, int textId, int) override {
        shown.push_back(textId);
        auto r = WindowResult<bool>::Make();
        r->Done(true);
        return r;
    }
    Result ShowPopup(const std::string&, const std::string&, const std::string&) override {
        shown.push_back(-1);
        auto r = WindowResult<bool>::Make();
        r->Done(true);
        return r;
    }
    void SetBlocking(bool) override {}
    std::vector<int> shown;
};

// A page of another folder, placed at its page's distance and counting what the frame asks of it.
class TestPage : public MainDialogBase {
public:
    void Start() override { PlaceAt(static_cast<int>(page) - static_cast<int>(MainSwipeType::Main)); }
    MainSwipeType page = MainSwipeType::Store;
    int tabChanges = 0;
    float normalized = -1;
    int tab = -1;
};

class LobbySceneTest : public LobbyPopupTest {
protected:
    // An opened stand-in window of a folder above the lobby.
    struct Opened {
        std::string name;
        LobbyHooks::Result result;
    };

    LobbySceneTest() {
        EventManager::ResetForNewProcess();
        LobbyFirstPage::ResetTaken();
        RegisterMainSceneTemplates();
        for (auto page : {MainSwipeType::Store, MainSwipeType::CardSetting, MainSwipeType::ShamanPass}) {
            std::string path = std::string(MainWindowLinker::DEFAULT_FOLDER) +
                               MainRootPanel::PAGE_NAMES[static_cast<int>(page)];
            engine::Resources::RegisterTemplate(path, [page](engine::GameObject& root) {
                BuildPageRoot(root, page);
                root.AddComponent<TestPage>()->page = page;
            });
        }
        backend = std::make_shared<ScriptedBackend>();
        networkUi = std::make_shared<SilentNetworkUi>();
        network = engine::GameObject::Create("NetworkManager", &manager->gameObject())->AddComponent<NetworkManager>();
        network->SetTransport(backend);
        network->SetUi(networkUi);
        FakeHooks();
        PlayerModelServices::SetLastLoginTime = [this](engine::DateTime time) { save.LastLoginTime = time; };
        save.ClientVersion = engine::Application::version;  // no version notice unless a test wants one
        save.LastLoginTime = engine::DateTime::Now();
        model->RefreshTime = engine::DateTime::Now();
        SetTutorialStep(9);
    }
    ~LobbySceneTest() override {
        LobbyHooks::Reset();
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
    }

    // Every hook opens a recorded window whose result the test closes (or that is closed at
    // once while `closeAtOnce` is set).
    void FakeHooks() {
        auto open = [this](std::string name) {
            auto result = WindowResult<>::Make();
            if (closeAtOnce) result->Done();
            opened.push_back({std::move(name), result});
            return result;
        };
        LobbyHooks::OpenChestReveal = [open](const ChestData& chest) { return open("Gotcha " + std::to_string(chest.ID)); };
        LobbyHooks::OpenHiddenPackage = [open](const std::string& key) { return open("HiddenPackage " + key); };
        LobbyHooks::OpenHiddenFailStore = [open](bool stage) { return open(stage ? "HiddenFailStore stage" : "HiddenFailStore reverse"); };
        LobbyHooks::OpenHeartRecharge = [open] { return open("HeartRecharge"); };
        LobbyHooks::OpenLobbyPackage = [open] { return open("LobbyPackage"); };
        LobbyHooks::OpenAdsPot = [open] { return open("AdsPot"); };
        LobbyHooks::OpenUserProfile = [open] { return open("UserProfile"); };
        LobbyHooks::OpenBook = [open] { return open("Book"); };
        LobbyHooks::OpenSocial = [open] { return open("Social"); };
        LobbyHooks::OpenPVP = [open] { return open("PVP"); };
        LobbyHooks::OpenInfiniteWave = [open] { return open("InfiniteWave"); };
        LobbyHooks::OpenDailyDungeon = [open] { return open("DailyDungeon"); };
        LobbyHooks::OpenDailyQuest = [open] { return open("DailyQuest"); };
        LobbyHooks::OpenGrowQuest = [open] { return open("GrowQuest"); };
        LobbyHooks::OpenRank = [open] { return open("Rank"); };
        LobbyHooks::OpenSetting = [open] { return open("Setting"); };
        LobbyHooks::OpenAchievement = [open] { return open("Achievement"); };
        LobbyHooks::OpenDailyReward = [open](std::shared_ptr<ResponseUpdateInit> a) { return open(a ? "DailyReward answer" : "DailyReward"); };
        LobbyHooks::OpenSpecialDailyReward = [open](std::shared_ptr<ResponseUpdateInit> a) {
            return open(a ? "SpecialDailyReward answer" : "SpecialDailyReward");
        };
        LobbyHooks::StoreNextTab = [](MainDialogBase& page) { ++static_cast<TestPage&>(page).tabChanges; };
        LobbyHooks::StoreOpenAt = [](MainDialogBase& page, float n) {
            page.Open();
            static_cast<TestPage&>(page).normalized = n;
        };
        LobbyHooks::StoreScrollTo = [](MainDialogBase& page, float n) { static_cast<TestPage&>(page).normalized = n; };
        LobbyHooks::CardSettingNextTab = [](MainDialogBase& page) { ++static_cast<TestPage&>(page).tabChanges; };
        LobbyHooks::CardSettingOpenTab = [](MainDialogBase& page, int tab) {
            page.Open();
            static_cast<TestPage&>(page).tab = tab;
        };
    }

    // Builds "MainScene" and puts its root panel on the stack, as a scene change does.
    void EnterLobby() {
        engine::Trace::Clear();
        BuildMainScene();
        panel = engine::GameObject::Find("MainRootPanel")->GetComponent<MainRootPanel>();
        ASSERT_TRUE(panel);
        Frames(1);
        manager->TrackWindow(panel);
    }
    // Frames until the entry sequence ends (or `limit` frames).
    void RunEntry(int limit = 600) {
        for (int i = 0; i < limit && !panel->EntryRoutine().IsDone(); ++i) Frames(1);
    }
    // Closes the oldest open stand-in window and lets a few frames pass.
    void CloseNext() {
        for (auto& o : opened)
            if (!o.result->IsDone) {
                o.result->Done();
                break;
            }
        Frames(3);
    }
    std::vector<std::string> OpenedNames() const {
        std::vector<std::string> names;
        for (const auto& o : opened) names.push_back(o.name);
        return names;
    }
    // The trace lines of one kind ("window", "backend", "lobby") since the lobby was entered.
    std::vector<std::string> TraceOf(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const auto& line : engine::Trace::Recent())
            if (auto at = line.find("] " + kind + " "); at != std::string::npos) lines.push_back(line.substr(at + 2));
        return lines;
    }

    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<SilentNetworkUi> networkUi;
    NetworkManager* network = nullptr;
    MainRootPanel* panel = nullptr;
    std::vector<Opened> opened;
    bool closeAtOnce = false;
};
