/*
 * Keeps the player's decks and PvP deck index in step with the backend by comparing the model with
 * the last accepted copy. Accept sets that copy, Save starts one coroutine when something differs,
 * and CoSave sends changed decks first and the index afterwards, looping until nothing is left. A
 * refused request ends the loop and puts the accepted state back into the model. mSaving ensures
 * that only one such loop runs at a time.
 */
#include "backend/DeckSave.h"

#include <string>

#include "backend/NetworkManager.h"
#include "backend/RequestCards.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "engine/Log.h"

// Finds the saver on the model's own object or adds one, so repeated calls share the same accepted
// copy. Null only when there is no model.
DeckSave* DeckSave::Of(UserManager* model) {
    if (!model) model = UserManager::Instance.Get();
    if (!model) return nullptr;
    if (auto* saver = model->gameObject().GetComponent<DeckSave>()) return saver;
    return model->gameObject().AddComponent<DeckSave>();
}

void DeckSave::Accept(const Decks& decks, int pvpDeckIndex) {
    mAcceptedDecks = decks;
    mAcceptedPvpIndex = pvpDeckIndex;
}

DeckSave::Decks DeckSave::Changed(const UserManager& model) const {
    Decks changed;
    // Only teams present in the model are compared, and a team with one changed slot is returned
    // as a whole deck. A team that was never accepted counts as changed.
    for (const auto& [team, deck] : model.Decks) {
        auto accepted = mAcceptedDecks.find(team);
        if (accepted == mAcceptedDecks.end() || accepted->second != deck) changed[team] = deck;
    }
    return changed;
}

bool DeckSave::HasChanges() const {
    auto* model = UserManager::Instance.Get();
    return model && (!Changed(*model).empty() || model->PvPDeckIndex != mAcceptedPvpIndex);
}

void DeckSave::Save(bool sendIndex) {
    // Remembered even if a save is already running; the running loop sees the flag and sends the
    // index, although it may be unchanged.
    mSendIndex = mSendIndex || sendIndex;
    if (mSaving || (!HasChanges() && !mSendIndex)) return;
    if (!NetworkManager::Instance) {
        engine::Log::Warning("DeckSave: no network manager, the decks stay unsaved");
        return;
    }
    mSaving = true;
    StartCoroutine(CoSave(engine::Ref<DeckSave>(this)));
}

engine::Routine DeckSave::CoSave(engine::Ref<DeckSave> self) {
    while (self && UserManager::Instance && NetworkManager::Instance) {
        UserManager& model = *UserManager::Instance;
        // A copy of what is being sent. Only this copy is recorded as accepted afterwards, so a
        // deck edited during the wait still compares as changed.
        const Decks changed = self->Changed(model);
        if (!changed.empty()) {
            auto request = NetworkManager::Instance->SendRequest<RequestUpdateDeck, ResponseUpdateDeck>(
                RequestUpdateDeck(changed), false);
            co_await request;
            // The component may be destroyed during any wait, so self is tested again after each
            // one before it is touched.
            if (!self) co_return;
            if (!request->IsSucceeded) {
                // The error popup is waited for first; the decks change back only after it is
                // done.
                if (request->ErrorPopup) co_await request->ErrorPopup;
                if (self) self->Restore();
                co_return;
            }
            for (const auto& [team, deck] : changed) self->mAcceptedDecks[team] = deck;
            if (request->Result) co_await request->Result->Apply();
            if (!self) co_return;
            continue;   // edits made meanwhile go out before the index
        }
        const int index = UserManager::Instance ? UserManager::Instance->PvPDeckIndex : self->mAcceptedPvpIndex;
        if (index == self->mAcceptedPvpIndex && !self->mSendIndex) break;
        // Cleared before sending, so that a Save(true) arriving during the wait sets it again and
        // causes another round.
        self->mSendIndex = false;
        auto request = NetworkManager::Instance->SendRequest<RequestUpdatePVPDeckIndex, ResponseSimple>(
            RequestUpdatePVPDeckIndex(index), false);
        co_await request;
        if (!self) co_return;
        if (!request->IsSucceeded) {
            if (request->ErrorPopup) co_await request->ErrorPopup;
            if (self) self->Restore();
            co_return;
        }
        self->mAcceptedPvpIndex = index;
    }
    // Also reached when a manager disappears between rounds; otherwise later calls to Save would
    // be blocked.
    if (self) self->mSaving = false;
}

// Drops all edits since the last acceptance, including those made while the request was under way,
// and then tells the listeners to show the restored decks.
void DeckSave::Restore() {
    mSaving = false;
    mSendIndex = false;
    if (auto* model = UserManager::Instance.Get()) {
        model->Decks = mAcceptedDecks;
        model->PvPDeckIndex = mAcceptedPvpIndex;
    }
    engine::Log::Warning("DeckSave: the backend refused the decks; the accepted decks are back");
    // A listener may remove itself while it runs.
    const auto listeners = mListeners;
    for (const auto& [id, listener] : listeners) listener();
}

int DeckSave::AddRestoreListener(std::function<void()> listener) {
    // The returned id is the key just used, and the counter only moves up, so a removed id is not
    // handed out again.
    mListeners[mNextListener] = std::move(listener);
    return mNextListener++;
}

void DeckSave::RemoveRestoreListener(int id) { mListeners.erase(id); }
