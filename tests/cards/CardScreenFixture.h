// The card screens over the sample tables, the English texts and the window stack: the player
// model, a shared art holder, the lobby's popup registry (help and level-up popups) and every card
// template. CardBackendTest adds the game's own backend in this process, logged in as a guest,
// and keeps the player's cards and gold the same on both sides.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "backend/InProcessTransport.h"
#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "battle_screens/PopupLevelUp.h"
#include "cards/CardWindows.h"
#include "data/DataManager.h"
#include "engine/Input.h"
#include "engine/PointerGesture.h"
#include "engine/Time.h"
#include "engine/UiInput.h"
#include "framework/GameInstanceManager.h"
#include "framework/ResourceManager.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainWindowLinker.h"
#include "server/GameBackend.h"
#include "tests/backend/PopupFixture.h"

class CardScreenTest : public PopupTest {
protected:
    CardScreenTest() {
        static bool loaded = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        EXPECT_TRUE(loaded);
        RegisterLobbyTitleTemplates();
        RegisterLevelUpTemplate();
        RegisterCardTemplates();
        model = engine::GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        model->TutorialStep = TutorialStep::OpenStageLevel;
        resources = engine::GameObject::Create("ResourceManager", &manager->gameObject())->AddComponent<ResourceManager>();
        resources->GradeColors[GradeType::Legend] = {1, 0.8f, 0.25f, 1};
        auto gameObject = engine::GameObject::Create("GameInstanceManager", &manager->gameObject());
        game = gameObject->AddComponent<GameInstanceManager>();
        gameObject->SetActive(false);  // its start-up never runs here
        auto canvas = engine::GameObject::Create("MainCanvas");
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        registry = engine::GameObject::Create("MainWindowLinker", canvas.get())->AddComponent<MainWindowLinker>();
        engine::UiInput::Install();
        // The help of each screen has been seen: a first visit opens none.
        for (HelpType type : {HelpType::Upgrade, HelpType::Book, HelpType::CardSetting, HelpType::Synthesis,
                              HelpType::Synergy})
            save.HelpDatas[type] = true;
    }
    // A finger goes down on the named control where it is drawn (through the hit test) and stays
    // there until Release lifts it where it went down, whatever has moved over it meanwhile.
    void Press(const std::string& name) {
        for (int i = 0; i < 60 && !Reachable(name, engine::ScreenTouch::Aim::Handler); ++i) Frames(1);
        ASSERT_TRUE(TouchPointOf(name, mFingerAt, engine::ScreenTouch::Aim::Handler));
        mFinger.Press(mFingerAt);
    }
    void Release(const std::string&) { mFinger.Release(mFingerAt); }
    ~CardScreenTest() override { engine::Time::SetTimeScale(1); }

    // A card held by the player (the model only).
    CardData& Hold(int id, int level, int pieces) {
        CardData card(id, pieces);
        card.Level = level;
        return model->HasCard[id] = card;
    }
    static CardData Unowned(int id) {
        CardData card(id, 0);
        card.Level = 1;
        return card;
    }

    UserManager* model = nullptr;
    ResourceManager* resources = nullptr;
    GameInstanceManager* game = nullptr;
    MainWindowLinker* registry = nullptr;

private:
    engine::PointerGesture mFinger;
    engine::Vector2 mFingerAt;
};

class CardBackendTest : public CardScreenTest {
protected:
    CardBackendTest() {
        dir = std::filesystem::temp_directory_path() / ("brackmoor-cards-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server::BackendOptions options;
        options.databasePath = (dir / "backend.db").string();
        options.seed = 7;
        backend = std::make_shared<server::BackendServer>(std::move(options));
        server::RegisterGameFunctions(*backend);
        backend->RegisterCloudFunction("TestSetUserData", [](server::CloudContext& ctx, const nlohmann::json& args) {
            ctx.Player().SetUserData(args["key"].get<std::string>(), args["value"].get<std::string>());
            return server::CloudResult::Nothing();
        });
        backend->RegisterCloudFunction("TestSetNumber", [](server::CloudContext& ctx, const nlohmann::json& args) {
            const std::string name = args["name"];
            if (args.value("currency", false)) ctx.Player().SetCurrency(name, args["value"].get<int64_t>());
            else ctx.Player().SetStatistic(name, args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
        network = engine::GameObject::Create("NetworkManager", &manager->gameObject())->AddComponent<NetworkManager>();
        network->SetTransport(std::make_shared<InProcessTransport>(backend));
        network->GuestCustomId = [] { return std::string("cards-device"); };
        auto login = network->SendRequest(LoginInfo{});
        for (int i = 0; i < 600 && !login->IsDone; ++i) eng.Step();
        EXPECT_TRUE(login->IsSucceeded);
        if (login->Result) {
            ticket = login->Result->SessionTicket;
            network->SetupSessionTicket(ticket);
        }
        Server("InitializedUser");
        Frames(2);  // the clock's first frames have no length
    }
    ~CardBackendTest() override { std::filesystem::remove_all(dir); }

    // A call straight to the backend, as the player (test set-up and checks, not a game call).
    nlohmann::json Server(const std::string& name, nlohmann::json body = nlohmann::json::object()) {
        server::BackendRequest request{protocol::CallKind::Cloud, name, "test-" + std::to_string(nextCall++), ticket,
                                       std::move(body)};
        return backend->Handle(request);
    }
    nlohmann::json StoredCards() {
        nlohmann::json reply = backend->Handle({protocol::CallKind::Standard, "Combine", "test-" + std::to_string(nextCall++),
                                                ticket, {{"InfoRequestParameters", {{"GetUserData", true}}}}});
        return nlohmann::json::parse(reply["data"]["InfoResultPayload"]["UserData"]["CardData"]["Value"].get<std::string>());
    }
    int64_t StoredNumber(const std::string& name, bool currency) {
        nlohmann::json reply =
            backend->Handle({protocol::CallKind::Standard, "Combine", "test-" + std::to_string(nextCall++), ticket,
                             {{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}, {"GetPlayerStatistics", true}}}}});
        const nlohmann::json& payload = reply["data"]["InfoResultPayload"];
        if (currency) return payload["UserVirtualCurrency"].value(name, int64_t{-1});
        for (const auto& s : payload["PlayerStatistics"])
            if (s["StatisticName"] == name) return s["Value"];
        return -1;
    }
    // The same card on the backend and in the model; `serverPieces` when the two should differ.
    CardData& HoldEverywhere(int id, int level, int pieces, int serverPieces = -1) {
        nlohmann::json cards = StoredCards();
        cards[std::to_string(id)] = {{"Damage", 10},     {"CardPiece", serverPieces < 0 ? pieces : serverPieces},
                                     {"Hp", 400},        {"Level", level},
                                     {"Id", id}};
        Server("TestSetUserData", {{"key", "CardData"}, {"value", cards.dump()}});
        return Hold(id, level, pieces);
    }
    void GoldEverywhere(int gold) {
        Server("TestSetNumber", {{"name", "GO"}, {"value", gold}, {"currency", true}});
        model->Currency.Gold = gold;
    }
    // Frames until `done` holds, at most `limit`; false when it never did.
    template <typename Done>
    bool Until(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) eng.Step();
        return done();
    }

    std::filesystem::path dir;
    std::shared_ptr<server::BackendServer> backend;
    NetworkManager* network = nullptr;
    std::string ticket;
    int nextCall = 0;
};
