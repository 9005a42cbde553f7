// The write rules the answers share when they apply themselves to the player model.
#pragma once
#include <map>
#include <optional>

#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/UserManager.h"
#include "engine/Routine.h"

namespace response {

// The player model, or null with an error logged.
UserManager* Model(const char* answer);

// "if granted": the total is taken only when something was granted.
inline void IfGranted(int granted, int total, int& target) {
    if (granted > 0) target = total;
}
// A total (or record) the answer holds is taken, 0 included: our backend sends the totals it
// holds, so a left-out member is the only one that keeps the model's value.
template <typename T, typename U>
void IfPresent(const std::optional<T>& value, U& target) {
    if (value) target = *value;
}

// Finished daily quests announced.
void QuestSlide(const QuestData& quest);
// The current pass level announced, if reached.
void PassSlide(const UserManager& model);
void GrowEvent();
// Starts the card merge for a non-empty map.
engine::Coroutine MergeCards(UserManager& model, const std::map<int, CardData>& cards);

}  // namespace response
