/*
 * Copies a deck from the user model into a row of existing slots, choosing for each position
 * between a filled and an empty setup.
 */
#include "cards/slot/CardSlotList.h"

#include <memory>

#include "backend/UserManager.h"
#include "engine/Format.h"
#include "engine/Log.h"

void CardSlotList::SetupCards(int teamIndex) {
    auto* model = UserManager::Instance.Get();
    if (!model) return;
    auto deck = model->Decks.find(teamIndex);
    if (deck == model->Decks.end()) {
        engine::Log::Warning(engine::Format("CardSlotList: the player has no deck {0}", {teamIndex}));
        return;
    }
    for (std::size_t i = 0; i < deck->second.size() && i < mCardSlots.size(); ++i) {
        CardSlot* slot = mCardSlots[i].Get();
        if (!slot) continue;
        int id = deck->second[i];
        // Id 0 skips the lookup and takes end() directly, so empty places and unowned cards share
        // the branch below.
        auto owned = id != 0 ? model->HasCard.find(id) : model->HasCard.end();
        if (owned == model->HasCard.end()) {
            if (id != 0) engine::Log::Warning(engine::Format("CardSlotList: deck {0} names card {1}, which the player does not hold",
                                                             {teamIndex, id}));
            slot->SetupData(CardSlotType::TeamSetting, nullptr, false);
            continue;
        }
        // The slot gets a CardData of its own rather than a pointer into HasCard, so it stays
        // valid if the map changes.
        slot->SetupData(CardSlotType::TeamSetting, std::make_shared<const CardData>(owned->second), true);
    }
}
