/*
 * Gives answers their shared steps for changing the player model and announcing the result. An
 * answer first asks Model for the player and must stop on null, since the other helpers take a
 * reference. The slide helpers pass quest and pass progress to the UI checks, so they belong after
 * the new totals are written.
 */
#include "backend/ResponseApply.h"

#include "backend/ExtensionComponents.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace response {

UserManager* Model(const char* answer) {
    UserManager* model = UserManager::Instance.Get();
    if (!model) engine::Log::Error(std::string(answer) + " was not applied: there is no player model");
    return model;
}

void QuestSlide(const QuestData& quest) { ExtensionComponents::CheckQuestSlide(quest); }

void PassSlide(const UserManager& model) {
    const ShamanPassData* current = model.CurrentPassData();
    if (!current) return;
    const ShamanPassProto* row = DataManager::ShamanPasses().Find(current->PassID);
    // A pass step without a table row is traced with a count of 0; the slide check below still
    // runs.
    engine::Trace::Line("player", "pass step " + std::to_string(current->PassID) + " progress " +
                                      std::to_string(current->Progress) + "/" + std::to_string(row ? row->Count : 0));
    ExtensionComponents::CheckShamanPassSlide(*current, false);
}

void GrowEvent() { EventManager::performNewCommonEvent(GAME_EVENT::UPDATE_GROW_QUEST); }

engine::Coroutine MergeCards(UserManager& model, const std::map<int, CardData>& cards) {
    // No cards means no routine: the caller gets the empty handle and has nothing to wait on.
    if (cards.empty()) return {};
    return model.UpdateCards(cards);
}

}  // namespace response
