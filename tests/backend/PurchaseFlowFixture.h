// A whole purchase path in one process: the purchase manager and the player model over the
// stand-in store, and a real backend on a file in the data folder, reached through the two
// network seams. Calls can be left unanswered (lost) or failed per function, and the game can
// be stopped and started again while the store's pending list and the backend's file stay.
#pragma once
#include <set>

#include "ServiceFixture.h"
#include "backend/AppsFlyerManager.h"
#include "backend/IAPManager.h"
#include "backend/PlayerModelServices.h"
#include "backend/ResponseBase.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/PurchaseFunctions.h"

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
        json login = Handle(protocol::CallKind::Login, "Guest", {{"CustomId", "flow-device"}, {"CreateAccount", true}}, "");
        ASSERT_TRUE(login.value("ok", false)) << login.dump();
        mTicket = login["data"]["SessionTicket"];
        mPlayerId = login["data"]["PlayFabId"];
        StartGame();
    }
    void TearDown() override {
        StopGame();
        mServer.reset();
    }

    void OpenBackend() {
        mServer.reset();
        server::BackendOptions options;
        options.databasePath = (mDataFolder / "backend.db").string();
        options.clock = mClock;
        options.seed = 3;
        mServer = std::make_unique<server::BackendServer>(std::move(options));
        server::RegisterPurchaseFunctions(*mServer, kKey);
    }

    // A start of the game: managers, the player model from the backend's data, the seams.
    void StartGame() {
        PurchaseStore::Instance().SetSettings({mOutcome, kKey});
        ServiceContext::SetClickBlocker = [this](bool visible) { mBlockerShown = visible; };
        ServiceContext::ShowNotice = [this](int, const std::string& message, int) { mNotices.push_back(message); };
        IAPManager::SendPurchaseRecord = [this](const PurchaseProduct& product, PurchaseType type) {
            auto call = PendingCall<int>::Make();
            json reply = Cloud("UpdatePurchaseProductData", {{"id", product.definition.id},
                                                             {"type", static_cast<int>(type)},
                                                             {"transactionId", product.transactionID},
                                                             {"receipt", product.receipt}});
            if (reply.is_null()) return call;  // lost
            call->Finish(!reply.contains("cloudScriptErrorCode"), reply.value("cloudScriptErrorCode", 0));
            return call;
        };
        PlayerModelServices::SendPurchase = [this](PurchaseType type, const std::string& product, bool) {
            auto call = PendingCall<std::shared_ptr<ResponseBase>>::Make();
            const char* name = type == PurchaseType::ShamanPass ? "PurchasePayShamanPass"
                               : type == PurchaseType::Gem      ? "PurchasePayCash"
                                                                : "PurchasePackages";
            json body = type == PurchaseType::ShamanPass ? json::object() : json{{"product_name", product}};
            json reply = Cloud(name, body);
            if (reply.is_null()) return call;
            if (reply.contains("cloudScriptErrorCode")) {
                call->Finish(false);
                return call;
            }
            call->Finish(true, ResponseBase::Create(name, engine::Json::parse(reply.dump())));
            return call;
        };
        mManagers = engine::GameObject::Create("Managers");
        mManagers->AddComponent<EventManager>();
        mManagers->AddComponent<AppsFlyerManager>();
        mModel = mManagers->AddComponent<UserManager>();
        mIap = mManagers->AddComponent<IAPManager>();
        Record({GAME_EVENT::PURCHASE_SHAMAN_PASS, GAME_EVENT::PURCHASE_GEM, GAME_EVENT::PURCHASE_PACKAGES,
                GAME_EVENT::PURCHASE_HIDDEN_STORE});
    }

    // The login's set-up of the model from the combined data, with the backend's pending record.
    void SetUpModel() {
        CombinedPlayerData data;
        std::ifstream in(std::string(BRACKMOOR_SOURCE_DIR) + "/tests/backend/fixtures/fresh_account.json");
        ASSERT_TRUE(CombinedPlayerData::FromJson(engine::Json::parse(in), data));
        if (auto pending = BackendUserData("ProductData")) data.UserData["ProductData"] = *pending;
        mModel->SetupUserData(data);
    }

    // The process stops: every client object is gone; the store's list and the backend's file stay.
    void StopGame() {
        if (mManagers) engine::Destroy(mManagers.get());
        mManagers.reset();
        Frames(1);
        PurchaseStore::Instance().Reset();
        IAPManager::SendPurchaseRecord = nullptr;
        PlayerModelServices::Reset();
        ServiceContext::Reset();
        EventManager::ResetForNewProcess();
        mRaised.clear();
    }

    // The function result of a cloud call, or null when the call is lost on the way.
    json Cloud(const std::string& name, const json& body) {
        mCalls.push_back(name);
        if (mLost.count(name)) return nullptr;
        if (mFailing.count(name)) return {{"cloudScriptErrorCode", 50019}};
        json reply = Handle(protocol::CallKind::Cloud, name, body, mTicket);
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        json result = reply["data"]["FunctionResult"];
        mReplies.push_back({name, result});
        return result;
    }
    json Handle(protocol::CallKind kind, const std::string& name, const json& body, const std::string& ticket) {
        server::BackendRequest request;
        request.kind = kind;
        request.name = name;
        request.callId = "flow-" + std::to_string(mNextCall++);
        request.sessionTicket = ticket;
        request.body = body;
        return mServer->Handle(request);
    }
    std::optional<std::string> BackendUserData(const std::string& key) {
        json reply = Handle(protocol::CallKind::Standard, "Combine",
                            {{"PlayFabId", mPlayerId}, {"InfoRequestParameters", {{"GetUserData", true}}}}, mTicket);
        json::json_pointer pointer("/data/InfoResultPayload/UserData/" + key + "/Value");
        if (!reply.contains(pointer)) return std::nullopt;
        return reply[pointer].get<std::string>();
    }
    int64_t BackendCurrency(const std::string& code) {
        json reply = Handle(protocol::CallKind::Standard, "GetInventory", json::object(), mTicket);
        return reply["data"]["VirtualCurrency"].value(code, int64_t{-1});
    }

    std::shared_ptr<server::ManualClock> mClock;
    std::unique_ptr<server::BackendServer> mServer;
    std::string mTicket, mPlayerId;
    int mNextCall = 1;
    PurchaseOutcome mOutcome = PurchaseOutcome::Paid;
    std::set<std::string> mLost, mFailing;
    std::vector<std::string> mCalls;
    std::vector<std::pair<std::string, json>> mReplies;
    std::vector<std::string> mNotices;
    bool mBlockerShown = false;
    engine::GameObjectPtr mManagers;
    UserManager* mModel = nullptr;
    IAPManager* mIap = nullptr;
};
