// The main lobby page's computed states, from the player model and the tables: the beads the
// cheapest next shaman upgrade needs, the growth-quest button, and which offer button a hidden
// offer's key belongs to.
#pragma once
#include <limits>
#include <optional>
#include <string>

class UserManager;

namespace MainLobbyRules {

// The lowest bead price of the next level over the Heart, Attacker, Tanker and Helper tracks;
// the largest int once every track is at its last level.
int GetNeedBead(const UserManager& model);

struct GrowQuestState {
    bool claimable = false;   // some quest of an unlocked day reached its goal, not taken
    bool allCleared = false;  // every quest of an unlocked day and every day bonus taken
};
// Quests of days after UserManager.GrowQuestDay are not counted; a quest without its row, or
// whose card is not owned, is skipped (logged).
GrowQuestState GrowQuests(const UserManager& model);

enum class OfferButton { Stage, Reverse, Beginner, SuperValue, Chapter };
// The button of a hidden-store key; none for a key no button shows.
std::optional<OfferButton> ButtonOf(const std::string& key);

}  // namespace MainLobbyRules
