// The deck-save path against the real backend in this process: what goes out when, and what a
// refused save leaves in the player model.
#include <set>

#include "NetworkFixture.h"
#include "backend/DeckSave.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/EventManager.h"
#include "server/GameBackend.h"

namespace {

// Saves edited decks through the game's network layer to a backend in the same process and
// compares the calls sent, the player model and the stored data. SetUp logs in, creates the
// account's data and loads the model from it, so both sides start equal. Tests edit the model,
// call Save and step the engine until the save is over, holding or dropping answers where timing
// matters. Direct goes around the transport, so set-up calls and checks do not appear among the
// sent calls.
class DeckSaveTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok);
        // Clears what an earlier test in this process left in the event manager, before the model
        // is created.
        EventManager::ResetForNewProcess();
        server::RegisterGameFunctions(*backend);
        // Removes a card from the stored data only, so that the model goes on showing a card the
        // backend no longer has. The id arrives as text because the stored cards are keyed by
        // text.
        backend->RegisterCloudFunction("TestDropCard", [](server::CloudContext& ctx, const json& args) {
            json cards = json::parse(ctx.Player().UserData("CardData").value_or("{}"));
            cards.erase(args["id"].get<std::string>());
            ctx.Player().SetUserData("CardData", cards.dump());
            return server::CloudResult::Nothing();
        });
        // The login has to come first, because Direct sends the session ticket it yields.
        mPlayerId = LogIn().Id;
        // Creates the account's stored data, which the model is then filled from.
        Direct(protocol::CallKind::Cloud, "InitializedUser", json::object());
        modelObject = engine::GameObject::Create("UserManager");
        model = modelObject->AddComponent<UserManager>();
        ASSERT_TRUE(model->SetupUserData(engine::Json::parse(Combined().dump())));
        saver = DeckSave::Of();
        ASSERT_TRUE(saver);
        // A copy, so the tests can overwrite the decks and still name the cards of the first one.
        starter = model->Decks.at(0);
    }
    void TearDown() override {
        EventManager::ResetForNewProcess();
        NetworkFixture::TearDown();
    }

    // A call straight to the backend, past the game's network layer (set-up and checks).
    json Direct(protocol::CallKind kind, const std::string& name, const json& body) {
        server::BackendRequest request;
        request.kind = kind;
        request.name = name;
        // A prefix and counter of its own for calls made past the network layer.
        request.callId = "direct-" + std::to_string(mDirectCalls++);
        request.sessionTicket = manager->SessionTicket();
        request.body = body;
        json reply = backend->Handle(request);
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["data"];
    }
    json Combined() {
        return Direct(protocol::CallKind::Standard, "Combine",
                      {{"PlayFabId", mPlayerId},
                       {"InfoRequestParameters",
                        {{"GetUserVirtualCurrency", true}, {"GetUserData", true}, {"GetUserInventory", true},
                         {"GetPlayerProfile", true}, {"GetPlayerStatistics", true}, {"GetUserAccountInfo", true}}}});
    }
    json StoredDecks() {
        // The stored value is JSON text inside the JSON answer, so it is parsed a second time.
        // Decks are keyed by their number as text, such as "1".
        return json::parse(Combined()["InfoResultPayload"]["UserData"]["Deck"]["Value"].get<std::string>());
    }
    int64_t StoredPvpDeck() {
        const json combined = Combined();
        for (const auto& s : combined["InfoResultPayload"]["PlayerStatistics"])
            if (s["StatisticName"] == "PVPDeck") return s["Value"];
        ADD_FAILURE() << "no statistic PVPDeck";
        // No deck has this index, so the caller's comparison fails as well.
        return -1;
    }
    // The bodies of the deck calls sent so far, one per call id (re-sends counted once).
    std::vector<json> SentOnce(const std::string& name) {
        std::vector<json> bodies;
        std::set<std::string> ids;
        // The set takes each id once, so a re-send finds its id already there and is skipped. The
        // name is tested first, which keeps the ids of other calls out of the set.
        for (const auto& call : transport->sent)
            if (call.Name == name && ids.insert(call.CallId).second) bodies.push_back(json::parse(call.Body.dump()));
        return bodies;
    }
    void RunWhileSaving(int limit = 900) {
        // The step limit turns a save that never ends into a failed check instead of a hanging
        // test. If no save is running, no frame is stepped.
        for (int i = 0; i < limit && saver->IsSaving(); ++i) eng.Step();
        EXPECT_FALSE(saver->IsSaving());
    }

    std::string mPlayerId;
    int mDirectCalls = 1;
    std::shared_ptr<engine::GameObject> modelObject;
    UserManager* model = nullptr;
    DeckSave* saver = nullptr;
    std::vector<int> starter;
};

TEST_F(DeckSaveTest, EditedTeamsGoOutInOneCallAndNothingGoesOutUnchanged) {
    const std::vector<int> one = {starter[1], starter[0], 0, 0, 0};
    const std::vector<int> two = {0, 0, starter[2], 0, 0};
    model->Decks[1] = one;
    model->Decks[2] = two;
    saver->Save();
    RunWhileSaving();
    const auto sent = SentOnce("UpdateDeck");
    ASSERT_EQ(sent.size(), 1u);
    // Only decks 1 and 2 were edited, so the unchanged deck 0 is not sent along.
    EXPECT_EQ(sent[0]["deckList"].size(), 2u) << sent[0].dump();
    EXPECT_EQ(StoredDecks()["1"], json(one));
    EXPECT_EQ(StoredDecks()["2"], json(two));
    EXPECT_TRUE(ui->popups.empty());
    EXPECT_FALSE(ui->blocking);   // saves run without the click blocker

    saver->Save();
    RunWhileSaving();
    // The count covers the whole test, so it is still 1 when the second Save sends nothing.
    EXPECT_EQ(SentOnce("UpdateDeck").size(), 1u);
    EXPECT_EQ(SentOnce("UpdatePVPDeckIndex").size(), 0u);
}

TEST_F(DeckSaveTest, ARefusedSaveShowsOnePopupAndPutsTheAcceptedDecksBack) {
    int redraws = 0;
    saver->AddRestoreListener([&redraws] { ++redraws; });
    const auto accepted = model->Decks;
    // The backend no longer holds the card the model still shows.
    Direct(protocol::CallKind::Cloud, "TestDropCard", {{"id", std::to_string(starter[0])}});
    model->Decks[1] = {starter[0], 0, 0, 0, 0};
    // The index is changed in the same save, to show that it is neither sent nor kept once the
    // decks are refused.
    model->PvPDeckIndex = 1;
    saver->Save();
    // Waits for the popup and not for the end of the save, because the decks are put back only
    // after the popup is closed further down.
    for (int i = 0; i < 120 && ui->popups.empty(); ++i) eng.Step();
    ASSERT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(ui->popups[0].textId, 50001);
    EXPECT_EQ(model->Decks[1], (std::vector<int>{starter[0], 0, 0, 0, 0}));   // until the popup closes
    // Answers the popup in the player's place, which lets the save finish.
    ui->popups[0].result->Done(true);
    RunWhileSaving();
    EXPECT_EQ(model->Decks, accepted);
    EXPECT_EQ(model->PvPDeckIndex, 0);
    // The listener runs once for the whole restore, although both the decks and the index were put
    // back.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ui->popups.size(), 1u);
    EXPECT_EQ(SentOnce("UpdatePVPDeckIndex").size(), 0u);
    EXPECT_EQ(StoredPvpDeck(), 0);
}

TEST_F(DeckSaveTest, AnUnansweredSaveIsSentAgainAndStoredOnce) {
    transport->Hold("UpdateDeck");
    model->Decks[1] = {starter[3], 0, 0, 0, 0};
    saver->Save();
    // 360 frames without an answer, enough for at least one re-send.
    Frames(60 * 6);   // past the re-send interval
    EXPECT_GE(transport->Sends("UpdateDeck"), 2);
    // Holding ends before the held answers are thrown away, so a later re-send can get its answer
    // and finish the save.
    transport->StopHolding();
    transport->DropHeld();   // the first answers were lost
    RunWhileSaving();
    EXPECT_EQ(SentOnce("UpdateDeck").size(), 1u);   // one call id
    EXPECT_EQ(StoredDecks()["1"], json({starter[3], 0, 0, 0, 0}));
    EXPECT_FALSE(saver->HasChanges());
}

TEST_F(DeckSaveTest, AnEditDuringASaveGoesOutAfterItWithTheNewestLists) {
    transport->Hold("UpdateDeck");
    model->Decks[1] = {starter[0], 0, 0, 0, 0};
    saver->Save();
    // Lets the first call go out with the old list, so that the edits below fall into a save
    // already under way.
    Frames(2);
    model->Decks[1] = {0, starter[1], 0, 0, 0};
    model->Decks[2] = {starter[2], 0, 0, 0, 0};
    model->PvPDeckIndex = 2;
    saver->Save();   // taken by the save under way
    transport->StopHolding();
    // Delivers the held answer to the first call, after which the save goes on with the newer
    // edits.
    transport->Release();
    RunWhileSaving();
    const auto sent = SentOnce("UpdateDeck");
    // The first call carries the list from before the edit and the second carries both edited
    // decks. The edit neither changes the call already sent nor gets lost.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["deckList"]["1"], json({0, starter[1], 0, 0, 0}));
    EXPECT_EQ(sent[1]["deckList"]["2"], json({starter[2], 0, 0, 0, 0}));
    EXPECT_EQ(StoredDecks()["1"], json({0, starter[1], 0, 0, 0}));
    // The index goes last, once the decks are stored.
    ASSERT_EQ(SentOnce("UpdatePVPDeckIndex").size(), 1u);
    // The last call sent overall is the index, so no deck call came after it.
    EXPECT_EQ(transport->sent.back().Name, "UpdatePVPDeckIndex");
    EXPECT_EQ(StoredPvpDeck(), 2);
}

}  // namespace
