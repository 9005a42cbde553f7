// A headless engine with a NetworkManager talking to a real backend in this process, through a
// transport wrapper that can hold answers back (as a lost or slow answer) and counts sends,
// and a network UI that records its popups and the click blocker.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "server/BackendServer.h"

// Forwards every send to the backend; answers of held calls are kept back until released, and
// a lost answer comes back as a broken connection after the backend has run the call.
class HoldingTransport : public Transport {
public:
    explicit HoldingTransport(std::shared_ptr<Transport> inner) : mInner(std::move(inner)) {}

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        sent.push_back(call);
        auto real = mInner->Send(call);
        if (auto lost = mLose.find(call.Name); lost != mLose.end() && lost->second > 0) {
            --lost->second;
            auto broken = std::make_shared<TransportReply>();
            broken->Deliver(TransportFailureText(call.CallId, "The connection was closed"), 0, true);
            return broken;
        }
        if (!mHoldAll && !mHold.count(call.Name)) return real;
        auto shown = std::make_shared<TransportReply>();
        mHeld.push_back({real, shown, call.Name});
        return shown;
    }
    std::string Describe() const override { return "holding " + mInner->Describe(); }

    // Answers of calls to `name` (or of every call) are held from now on.
    void Hold(const std::string& name) { mHold.insert(name); }
    void HoldAll() { mHoldAll = true; }
    void StopHolding() {
        mHold.clear();
        mHoldAll = false;
    }
    // The held answers of `name` (all when empty) arrive now.
    void Release(const std::string& name = "") {
        for (auto it = mHeld.begin(); it != mHeld.end();) {
            if (name.empty() || it->name == name) {
                it->shown->Deliver(it->real->Text());
                it = mHeld.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Held answers are lost.
    void DropHeld() { mHeld.clear(); }
    // The answers of the next `count` sends of `name` are lost on the way back.
    void LoseAnswers(const std::string& name, int count = 1) { mLose[name] = count; }
    int Sends(const std::string& name) const {
        int n = 0;
        for (const auto& call : sent) n += call.Name == name;
        return n;
    }

    std::vector<TransportCall> sent;

private:
    struct Held {
        std::shared_ptr<TransportReply> real;
        std::shared_ptr<TransportReply> shown;
        std::string name;
    };
    std::shared_ptr<Transport> mInner;
    std::set<std::string> mHold;
    std::map<std::string, int> mLose;
    bool mHoldAll = false;
    std::vector<Held> mHeld;
};

class RecordingUi : public NetworkUi {
public:
    struct Popup {
        int titleId = 0;
        int textId = 0;
        std::string title, text;  // the text form
        Result result;
    };
    Result ShowPopup(int titleId, int textId, int) override {
        popups.push_back({titleId, textId, "", "", WindowResult<bool>::Make()});
        return popups.back().result;
    }
    Result ShowPopup(const std::string& title, const std::string& text, const std::string&) override {
        popups.push_back({0, 0, title, text, WindowResult<bool>::Make()});
        return popups.back().result;
    }
    void SetBlocking(bool visible) override {
        blocking = visible;
        changes.push_back(visible);
    }

    std::vector<Popup> popups;
    bool blocking = false;
    std::vector<bool> changes;
};

class NetworkFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        engine::Application::Reset();
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("brackmoor-network-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        server::BackendOptions options;
        options.databasePath = (mDir / "backend.db").string();
        options.seed = 7;
        clock = std::make_shared<server::ManualClock>();
        options.clock = clock;
        backend = std::make_shared<server::BackendServer>(std::move(options));
        transport = std::make_shared<HoldingTransport>(std::make_shared<InProcessTransport>(backend));
        ui = std::make_shared<RecordingUi>();

        auto object = engine::GameObject::Create("NetworkManager");
        manager = object->AddComponent<NetworkManager>();
        manager->SetTransport(transport);
        manager->SetUi(ui);
        manager->GuestCustomId = [this] { return deviceId; };
    }
    void TearDown() override {
        engine::Application::Reset();
        std::filesystem::remove_all(mDir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Frames of 1/60 s until `request` is done, at most `limit`.
    template <typename T>
    bool RunUntilDone(const std::shared_ptr<NetworkRequest<T>>& request, int limit = 600) {
        for (int i = 0; i < limit && !request->IsDone; ++i) eng.Step();
        return request->IsDone;
    }
    // Logs in as a guest on `deviceId` and keeps the ticket.
    ResponseLogin LogIn() {
        auto login = manager->SendRequest(LoginInfo{});
        EXPECT_TRUE(RunUntilDone(login));
        EXPECT_TRUE(login->IsSucceeded);
        if (!login->Result) return {};
        manager->SetupSessionTicket(login->Result->SessionTicket);
        return *login->Result;
    }
    int64_t Gold() {
        auto inventory = manager->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
        EXPECT_TRUE(RunUntilDone(inventory));
        if (!inventory->Result) return -1;
        return (*inventory->Result)["VirtualCurrency"].value("GO", int64_t{-1});
    }

    engine::Engine eng;
    std::filesystem::path mDir;
    std::shared_ptr<server::ManualClock> clock;
    std::shared_ptr<server::BackendServer> backend;
    std::shared_ptr<HoldingTransport> transport;
    std::shared_ptr<RecordingUi> ui;
    NetworkManager* manager = nullptr;
    std::string deviceId = "device-1" "0";
};

// A record of the test functions' own.
struct RequestGrantGold {
    static constexpr std::string_view ServerPath = "GrantGold";
    int Amount = 0;
};
BRACKMOOR_JSON(RequestGrantGold, (Amount, "amount"))

struct ResponseGold {
    int Gold = 0;
    int CloudScriptErrorCode = 0;
};
BRACKMOOR_JSON(ResponseGold, (Gold, "Gold"), (CloudScriptErrorCode, "cloudScriptErrorCode"))
