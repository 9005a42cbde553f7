// The store's windows over the sample tables: the window stack with the global popup and toasts,
// the English strings, a player model, the shared art, the event bus, the store's templates, and
// a network manager whose backend is a script: each cloud function answered by a test's
// responder (a reply, a refusal, a transport failure, or nothing), every call recorded.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include <unistd.h>

#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "backend/NetworkManager.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/EventManager.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "framework/ResourceManager.h"
#include "lobby/MainWindowLinker.h"
#include "server/Envelope.h"
#include "store/StoreStandIns.h"
#include "store/StoreTemplates.h"
#include "tests/backend/PopupFixture.h"

class StoreBackend : public Transport {
public:
    using Responder = std::function<nlohmann::json(const nlohmann::json& body)>;

    // The refusal travels as the function's result inside a successful reply, so the caller finds
    // the code in FunctionResult and not in a failed request.
    static nlohmann::json Refusal(int code) { return {{"cloudScriptErrorCode", code}, {"stack", 1}}; }
    // The answer never arrives.
    static nlohmann::json Unanswered() { return {{"__unanswered", true}}; }
    // The backend cannot be reached.
    static nlohmann::json Unreachable() { return {{"__unreachable", true}}; }
    // A standard call the backend refuses.
    static nlohmann::json StandardRefusal() { return {{"__refused", true}}; }

    // The reply is already delivered when it is returned, except for an unanswered cloud call.
    // Standard and cloud calls are recorded in separate lists, and the unanswered marker is
    // honoured for cloud calls only.
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        auto reply = std::make_shared<TransportReply>();
        if (call.Kind != protocol::CallKind::Cloud) {
            standardCalls.push_back(call.Name);
            // A standard call without an entry succeeds with an empty object. The contains check
            // also keeps the lookup from inserting a null entry.
            nlohmann::json data = standard.contains(call.Name) ? standard[call.Name] : nlohmann::json::object();
            if (data.is_object() && data.contains("__unreachable")) {
                // An unreachable backend is delivered with code -1 and the extra arguments 0 and
                // true; a refusal below uses code 400 and the defaults, which keeps the two
                // failures distinct for the caller.
                reply->Deliver(server::ErrorReply(call.CallId, -1, "ConnectionFailed", "unreachable").dump(), 0, true);
                return reply;
            }
            if (data.is_object() && data.contains("__refused")) {
                reply->Deliver(server::ErrorReply(call.CallId, 400, "InvalidRequest", "refused").dump());
                return reply;
            }
            reply->Deliver(server::SuccessReply(call.CallId, data).dump());
            return reply;
        }
        // Name, call id and body are pushed for every cloud call, so the same index in the three
        // lists describes the same call; CallIds relies on this.
        calls.push_back(call.Name);
        callIds.push_back(call.CallId);
        nlohmann::json body = call.Body;
        // The session ticket is dropped so that tests can compare a body exactly with the
        // arguments they expect.
        if (body.is_object()) body.erase("sessionTicket");
        bodies.push_back(body);
        nlohmann::json result = nlohmann::json::object();
        if (auto it = responders.find(call.Name); it != responders.end()) {
            auto& script = it->second;
            // A list of answers is used in order, its last answer for every further call.
            size_t& next = mNext[call.Name];
            // With three answers the index runs 0, 1, 2 and then stays at 2. The script must hold
            // at least one answer, because the size minus one would wrap around on an empty list.
            result = script[std::min(next, script.size() - 1)](body);
            ++next;
        }
        // The call is already recorded, but its reply is handed back undelivered and stays
        // pending.
        if (result.is_object() && result.contains("__unanswered")) return reply;
        if (result.is_object() && result.contains("__unreachable")) {
            reply->Deliver(server::ErrorReply(call.CallId, -1, "ConnectionFailed", "unreachable").dump(), 0, true);
            return reply;
        }
        nlohmann::json data = {{"FunctionName", call.Name}, {"FunctionResult", result}, {"Logs", nlohmann::json::array()}};
        reply->Deliver(server::SuccessReply(call.CallId, data).dump());
        return reply;
    }
    std::string Describe() const override { return "store script"; }

    void Answer(const std::string& name, Responder responder) { AnswerInTurn(name, {std::move(responder)}); }
    // Scripting a name again restarts at its first answer; the calls recorded so far are kept.
    void AnswerInTurn(const std::string& name, std::vector<Responder> script) {
        responders[name] = std::move(script);
        mNext[name] = 0;
    }
    // Counts cloud calls whatever their outcome, including refused and unanswered ones.
    int Calls(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
    // The call ids of the cloud calls to `name`, in order.
    std::vector<std::string> CallIds(const std::string& name) const {
        std::vector<std::string> ids;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == name) ids.push_back(callIds[i]);
        return ids;
    }
    int StandardCalls(const std::string& name) const {
        int n = 0;
        for (const auto& c : standardCalls) n += c == name;
        return n;
    }

    std::map<std::string, std::vector<Responder>> responders;
    // Tests assign entries directly, and a changed entry applies from the next call on.
    nlohmann::json standard = nlohmann::json::object();   // standard call name -> its data
    std::vector<std::string> calls;
    std::vector<std::string> callIds;
    std::vector<nlohmann::json> bodies;
    std::vector<std::string> standardCalls;

private:
    std::map<std::string, size_t> mNext;
};

// The network's error popups, recorded; each is closed by the test (or at once).
class StoreNetworkUi : public NetworkUi {
public:
    Result ShowPopup(int, int textId, int) override { return Record(textId); }
    // Popups given as plain strings have no text id, so they are recorded as -1.
    Result ShowPopup(const std::string&, const std::string&, const std::string&) override { return Record(-1); }
    void SetBlocking(bool on) override { blocking = on; }

    // With closeAtOnce the result is finished before it is returned, so whoever waits on the popup
    // goes on without the test's help. Otherwise it stays open until CloseAll.
    Result Record(int id) {
        shown.push_back(id);
        auto r = WindowResult<bool>::Make();
        if (closeAtOnce) r->Done(true);
        popups.push_back(r);
        return r;
    }
    void CloseAll() {
        // Results already finished are skipped, so this can be called repeatedly and mixed with
        // closeAtOnce.
        for (auto& p : popups)
            if (!p->IsDone) p->Done(true);
    }
    std::vector<int> shown;
    std::vector<Result> popups;
    bool closeAtOnce = true;
    bool blocking = false;
};

class StoreTest : public PopupTest {
protected:
    StoreTest() {
        // The tables are loaded once per process and shared by all the tests, so a test that needs
        // a faulty row must change a copy.
        static bool loaded =
            DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        // Event registrations are static; those of an earlier test are dropped before this test's
        // manager is created.
        EventManager::ResetForNewProcess();
        events = engine::GameObject::Create("EventManager", &manager->gameObject())->AddComponent<EventManager>();
        model = engine::GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        model->TutorialStep = TutorialStep::OpenStageLevel;
        resources = engine::GameObject::Create("ResourceManager", &manager->gameObject())->AddComponent<ResourceManager>();
        resources->EmptyGradeBG = "empty_bg";
        const char* grades[] = {"bg_normal", "bg_rare", "bg_unique", "bg_legend"};
        for (int g = 0; g < 4; ++g) resources->GradeBGs[static_cast<GradeType>(g)] = grades[g];
        resources->CurrencyGem = "gem";
        resources->CurrencyGold = "gold";
        resources->CurrencyHeart = "heart";
        resources->CurrencyStoreGem = "store_gem";
        resources->CurrencyStoreGold = "store_gold";
        resources->CurrencyStoreHeart = "store_heart";
        resources->CurrencyBead = "bead";
        resources->X3 = "x3";
        backend = std::make_shared<StoreBackend>();
        networkUi = std::make_shared<StoreNetworkUi>();
        network = engine::GameObject::Create("NetworkManager", &manager->gameObject())->AddComponent<NetworkManager>();
        // The scripted transport and popups are in place before any window exists that could send
        // a call.
        network->SetTransport(backend);
        network->SetUi(networkUi);
        RegisterStoreTemplates();
        // The services' logs go to a folder of the test's own.
        std::string pattern = (std::filesystem::temp_directory_path() / "brackmoor-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
        mDataFolder = mkdtemp(pattern.data());
        // The former path is kept for the destructor, and the new one is set before the ads start
        // so that their files land in the test's folder.
        mFormerDataPath = engine::Application::persistentDataPath;
        engine::Application::persistentDataPath = mDataFolder.string();
        AdsService::Instance().Reset();
        // Every video ends with its reward, and the reward callback comes before the closing one.
        AdsService::Instance().SetSettings({AdsOutcome::Rewarded, AdsCallbackOrder::RewardFirst});
        ads = engine::GameObject::Create("AdsManager", &manager->gameObject())->AddComponent<AdsManager>();
        ads->InitLoad("PLAYER-1");
        // Tests find this canvas by name to place their pages under it.
        auto canvas = engine::GameObject::Create("MainCanvas", &manager->gameObject());
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        auto linker = engine::GameObject::Create("MainWindowLinker", canvas.get());
        linker->AddComponent<engine::RectTransform>()->Stretch();
        registry = linker->AddComponent<MainWindowLinker>();
    }
    // Puts back the process-wide state that the constructor changed. The folder is removed with an
    // error code, so a failed removal does not throw from the destructor.
    ~StoreTest() override {
        AdsService::Instance().Reset();
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        engine::Application::persistentDataPath = mFormerDataPath;
        std::error_code error;
        std::filesystem::remove_all(mDataFolder, error);
    }

    // Steps frames until `done` holds, at most `limit` frames; false when it never did.
    template <typename Done>
    bool FramesUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    std::filesystem::path mDataFolder;
    std::string mFormerDataPath;
    EventManager* events = nullptr;
    AdsManager* ads = nullptr;
    MainWindowLinker* registry = nullptr;
    UserManager* model = nullptr;
    ResourceManager* resources = nullptr;
    NetworkManager* network = nullptr;
    // Shared with the network manager, so answers scripted here take effect on the manager's next
    // call.
    std::shared_ptr<StoreBackend> backend;
    std::shared_ptr<StoreNetworkUi> networkUi;
};
