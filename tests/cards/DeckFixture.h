// The deck screens' fixture: the card screens over the game's backend in this process, with
// every call recorded, and decks set alike on the backend, in the model and in DeckSave.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CardScreenFixture.h"
#include "backend/DeckSave.h"
#include "engine/Time.h"

#include <functional>

// Forwards to the backend and keeps every call's name and body, re-sends included; a test may
// rewrite the backend's answers (`rewrite`, given the call and the answer's text).
class RecordingTransport : public Transport {
public:
    explicit RecordingTransport(std::shared_ptr<Transport> inner) : mInner(std::move(inner)) {}
    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        sent.push_back(call);
        auto real = mInner->Send(call);
        if (!rewrite) return real;
        auto shown = std::make_shared<TransportReply>();
        shown->Deliver(rewrite(call, real->Text()), engine::Time::FrameCount() + 1);
        return shown;
    }
    std::function<std::string(const TransportCall&, std::string)> rewrite;
    std::string Describe() const override { return "recording"; }
    std::vector<std::string> Names(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& call : sent)
            if (call.Name.rfind(prefix, 0) == 0) names.push_back(call.Name);
        return names;
    }
    nlohmann::json LastBody(const std::string& name) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->Name == name) return nlohmann::json::parse(it->Body.dump());
        return nullptr;
    }
    std::vector<TransportCall> sent;

private:
    std::shared_ptr<Transport> mInner;
};

// Animals: 1000001 and 1000002 cost 3, 1000003 costs 4, 2000001 and 3000001 cost 3.
constexpr int A = 1000001, B = 1000002, C = 1000003, D = 2000001, E = 3000001, F = 2000002;

class DeckEditingTest : public CardBackendTest {
protected:
    DeckEditingTest() {
        recorder = std::make_shared<RecordingTransport>(std::make_shared<InProcessTransport>(backend));
        network->SetTransport(recorder);
        for (int id : {A, B, C, D, E, F}) HoldEverywhere(id, 1, 0);
        Decks({{0, {A, B, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    }
    // The same decks on the backend, in the model and as the saver's accepted records.
    void Decks(const std::map<int, std::vector<int>>& decks, int pvp) {
        nlohmann::json stored = nlohmann::json::object();
        for (const auto& [team, deck] : decks) stored[std::to_string(team)] = deck;
        Server("TestSetUserData", {{"key", "Deck"}, {"value", stored.dump()}});
        Server("TestSetNumber", {{"name", "PVPDeck"}, {"value", pvp}});
        model->Decks = decks;
        model->PvPDeckIndex = pvp;
        DeckSave::Of()->Accept(decks, pvp);
    }
    CardSettingDeckDialog* OpenDeckTab() {
        page = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
        auto* dialog = page->GetComponent<MainCardSettingDialog>();
        dialog->Open();
        Frames(1);
        return dialog->DeckDialog();
    }
    nlohmann::json StoredDecks() {
        nlohmann::json reply = backend->Handle({protocol::CallKind::Standard, "Combine", "test-" + std::to_string(nextCall++),
                                                ticket, {{"InfoRequestParameters", {{"GetUserData", true}}}}});
        return nlohmann::json::parse(reply["data"]["InfoResultPayload"]["UserData"]["Deck"]["Value"].get<std::string>());
    }
    bool Saved() {
        return Until([] { return !DeckSave::Of()->IsSaving(); });
    }
    template <typename Editor>
    static std::vector<int> SlotIds(Editor& editor) {
        std::vector<int> ids;
        for (auto& slot : editor.mCardSlot) ids.push_back(slot->IsActive() && slot->Data() ? slot->Data()->ID : 0);
        return ids;
    }
    static std::vector<int> Ids(const std::vector<CardData>& cards) {
        std::vector<int> ids;
        for (const auto& card : cards) ids.push_back(card.ID);
        return ids;
    }

    std::shared_ptr<RecordingTransport> recorder;
    engine::GameObjectPtr page;
};
