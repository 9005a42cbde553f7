// A whole purchase path in one process: the purchase manager, the player model and the network
// manager over the stand-in store, and the game's backend on a file in the data folder behind
// an in-process transport. Calls to a named function can be cut off (never reaching the
// backend), and the game can be stopped and started again while the store's pending list and
// the backend's file stay.
#pragma once
#include <set>

#include "ServiceFixture.h"
#include "backend/AppsFlyerManager.h"
#include "backend/IAPManager.h"
#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/PurchaseFunctions.h"
#include "tests/backend/NetworkFixture.h"

// Forwards every send but those to cut-off functions, which are lost on the way.
class CuttingTransport : public Transport {
public:
    explicit CuttingTransport(std::shared_ptr<Transport> inner) : mInner(std::move(inner)) {}
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        if (call.Kind == protocol::CallKind::Cloud) sent.push_back(call.Name);
        if (cut.count(call.Name)) return std::make_shared<TransportReply>();
        return mInner->Send(call);
    }
    std::string Describe() const override { return "cutting " + mInner->Describe(); }

    std::set<std::string> cut;
    std::vector<std::string> sent;  // cloud function names, in order

private:
    std::shared_ptr<Transport> mInner;
};

class PurchaseFlowTest : public ServiceFixture {
protected:
    using json = nlohmann::json;
    static constexpr const char* kKey = "flow-receipt-key";

    static void SetUpTestSuite() {
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas/").ok);
    }
    void SetUp() override {
        mClock = std::make_shared<server::ManualClock>();
        OpenBackend();
        StartGame();
    }
    void TearDown() override {
        StopGame();
        mBackend.reset();
    }

    void OpenBackend() {
        mBackend.reset();
        server::BackendOptions options;
        options.databasePath = (mDataFolder / "backend.db").string();
        options.clock = mClock;
        options.seed = 3;
        mBackend = std::make_shared<server::BackendServer>(std::move(options));
        server::RegisterPurchaseFunctions(*mBackend, kKey);
    }

    // A start of the game: the managers, logged in as the same guest.
    void StartGame() {
        PurchaseStore::Instance().SetSettings({mOutcome, kKey});
        ServiceContext::ShowNotice = [this](int, const std::string& message, int) { mNotices.push_back(message); };
        mTransport = std::make_shared<CuttingTransport>(std::make_shared<InProcessTransport>(mBackend));
        mUi = std::make_shared<RecordingUi>();
        mManagers = engine::GameObject::Create("Managers");
        mManagers->AddComponent<EventManager>();
        mNetwork = mManagers->AddComponent<NetworkManager>();
        mNetwork->SetTransport(mTransport);
        mNetwork->SetUi(mUi);
        mNetwork->GuestCustomId = [] { return std::string("flow-device"); };
        mManagers->AddComponent<AppsFlyerManager>();
        mModel = mManagers->AddComponent<UserManager>();
        mIap = mManagers->AddComponent<IAPManager>();
        Record({GAME_EVENT::PURCHASE_SHAMAN_PASS, GAME_EVENT::PURCHASE_GEM, GAME_EVENT::PURCHASE_PACKAGES,
                GAME_EVENT::PURCHASE_HIDDEN_STORE});

        auto login = mNetwork->SendRequest(LoginInfo{});
        for (int i = 0; i < 60 && !login->IsDone; ++i) eng.Step();
        ASSERT_TRUE(login->IsSucceeded);
        mTicket = login->Result->SessionTicket;
        mPlayerId = login->Result->Id;
        mNetwork->SetupSessionTicket(mTicket);
        mTransport->sent.clear();
    }

    // The login's set-up of the model from the combined data, with the backend's pending record.
    void SetUpModel() {
        CombinedPlayerData data;
        std::ifstream in(std::string(BRACKMOOR_SOURCE_DIR) + "/tests/backend/fixtures/fresh_account.json");
        ASSERT_TRUE(CombinedPlayerData::FromJson(engine::Json::parse(in), data));
        if (auto pending = BackendUserData("ProductData")) data.UserData["ProductData"] = *pending;
        mModel->SetupUserData(data);
    }
    // Starts the purchase service and lets it answer (and hand over what is pending).
    void InitializePurchasing() {
        mIap->InitializePurchasing();
        Frames(1);
    }

    // The process stops: every client object is gone; the store's list and the backend's file stay.
    void StopGame() {
        if (mManagers) engine::Destroy(mManagers.get());
        mManagers.reset();
        Frames(1);
        PurchaseStore::Instance().Reset();
        ServiceContext::Reset();
        EventManager::ResetForNewProcess();
        mRaised.clear();
    }

    // Straight to the backend, outside the game's network.
    json Handle(protocol::CallKind kind, const std::string& name, const json& body) {
        server::BackendRequest request;
        request.kind = kind;
        request.name = name;
        request.callId = "check-" + std::to_string(mNextCall++);
        request.sessionTicket = mTicket;
        request.body = body;
        return mBackend->Handle(request);
    }
    std::optional<std::string> BackendUserData(const std::string& key) {
        json reply = Handle(protocol::CallKind::Standard, "Combine",
                            {{"PlayFabId", mPlayerId}, {"InfoRequestParameters", {{"GetUserData", true}}}});
        json::json_pointer pointer("/data/InfoResultPayload/UserData/" + key + "/Value");
        if (!reply.contains(pointer)) return std::nullopt;
        return reply[pointer].get<std::string>();
    }
    int64_t BackendCurrency(const std::string& code) {
        json reply = Handle(protocol::CallKind::Standard, "GetInventory", json::object());
        return reply["data"]["VirtualCurrency"].value(code, int64_t{-1});
    }
    size_t StorePending() const { return PurchaseStore::Instance().PendingPurchases().size(); }
    const std::vector<std::string>& Sent() const { return mTransport->sent; }

    std::shared_ptr<server::ManualClock> mClock;
    std::shared_ptr<server::BackendServer> mBackend;
    std::shared_ptr<CuttingTransport> mTransport;
    std::shared_ptr<RecordingUi> mUi;
    std::string mTicket, mPlayerId;
    int mNextCall = 1;
    PurchaseOutcome mOutcome = PurchaseOutcome::Paid;
    std::vector<std::string> mNotices;
    engine::GameObjectPtr mManagers;
    NetworkManager* mNetwork = nullptr;
    UserManager* mModel = nullptr;
    IAPManager* mIap = nullptr;
};
