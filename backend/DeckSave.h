// The one path by which the card screens (the deck tab, the versus deck editor, the synergy
// placement popup) save the player's decks. Screens edit UserManager::Decks and PvPDeckIndex
// freely and call Save() when the player leaves them; the saver sends what differs from what
// the backend last accepted.
//
// It keeps the decks and versus deck index the backend accepted (at login, then after each
// accepted save) and runs one save at a time on the player model's object, so a save outlives
// the popup or scene that asked for it: one "UpdateDeck" with every team that differs, without
// the click blocker, then "UpdatePVPDeckIndex" when the index differs. Edits made while a save
// is under way go out in the next one, with the newest lists. Unanswered calls are re-sent by
// the network layer under their call id. A refused save: once its error popup closes, the
// accepted decks and index go back into the model and the restore listeners redraw the shown
// screens.
//
//   DeckSave::Of()->Save();                                  // leaving the deck tab
//   int id = DeckSave::Of()->AddRestoreListener([this] { Refresh(); });
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class UserManager;

class DeckSave : public engine::Component {
public:
    using Decks = std::map<int, std::vector<int>>;

    // The saver on the model's object, added on first use; null without a model.
    static DeckSave* Of(UserManager* model = nullptr);

    // The records the backend holds now (login).
    void Accept(const Decks& decks, int pvpDeckIndex);
    // Sends the model's differences from the accepted records; a save under way takes them next.
    // `sendIndex`: the versus index goes out even when the backend holds it already (the versus
    // deck editor, once a team tab was chosen).
    void Save(bool sendIndex = false);

    bool IsSaving() const { return mSaving; }
    // True when the model holds edits the backend has not accepted yet.
    bool HasChanges() const;
    const Decks& AcceptedDecks() const { return mAcceptedDecks; }
    int AcceptedPvpDeckIndex() const { return mAcceptedPvpIndex; }

    // Called after a refused save put the accepted records back into the model.
    int AddRestoreListener(std::function<void()> listener);
    void RemoveRestoreListener(int id);

private:
    static engine::Routine CoSave(engine::Ref<DeckSave> self);
    Decks Changed(const UserManager& model) const;
    void Restore();

    Decks mAcceptedDecks;
    int mAcceptedPvpIndex = 0;
    bool mSaving = false;
    bool mSendIndex = false;
    int mNextListener = 1;
    std::map<int, std::function<void()>> mListeners;
};
