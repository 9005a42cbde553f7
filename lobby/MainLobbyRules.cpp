/*
 * Works out the states of the main page's controls from the player model and the data tables,
 * keeping nothing between calls. The two rules that use upgrade rows read different ones: the bead
 * price looks at the level after the one reached, quest progress at the level reached. A missing
 * row is logged and left out of the result, so one gap in the data does not stop the rest.
 * ButtonOf uses no table and matches the key's text exactly.
 */
#include "lobby/MainLobbyRules.h"

#include <algorithm>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"

namespace MainLobbyRules {
namespace {

constexpr int JOYOUS_SOUL_CARD = 2000001;
constexpr int CUNNING_FOX_CARD = 2000009;

// The upgrade row of a track's level; none at level 0 or without a row (logged).
const ShamanUpgradeProto* UpgradeRow(int level) {
    if (level <= 0) return nullptr;
    const ShamanUpgradeProto* row = DataManager::ShamanUpgrades().Find(level);
    if (!row) engine::Log::Warning("There is no shaman upgrade row for level " + std::to_string(level));
    return row;
}

// The progress of one growth quest toward its goal; none when it cannot be told.
std::optional<float> Progress(const UserManager& model, const GrowQuestProto& row, const AchievementData& entry) {
    // An unowned card gives no value rather than level 0, so its quest cannot become claimable.
    auto cardLevel = [&](int card) -> std::optional<float> {
        auto owned = model.HasCard.find(card);
        if (owned == model.HasCard.end()) {
            engine::Log::Warning("The growth quest " + std::to_string(row.ID) + " counts card " + std::to_string(card) +
                                 ", which the player does not own; it is skipped");
            return std::nullopt;
        }
        return static_cast<float>(owned->second.Level);
    };
    // Four quest types read the player's present card or upgrade level; the others use the points
    // stored in the entry.
    switch (row.QuestType) {
        case GrowQuestType::Summon_JoyousSoul_Level: return cardLevel(JOYOUS_SOUL_CARD);
        case GrowQuestType::Summon_CunningFox_Level: return cardLevel(CUNNING_FOX_CARD);
        case GrowQuestType::Shaman_HP: {
            int level = model.ShamanUpgradeData.Heart;
            if (level <= 0) return 0.0f;
            const ShamanUpgradeProto* upgrade = UpgradeRow(level);
            if (!upgrade) return std::nullopt;
            return static_cast<float>(upgrade->BuffHp);
        }
        case GrowQuestType::Bonus_Attack: {
            int level = model.ShamanUpgradeData.Attacker;
            if (level <= 0) return 0.0f;
            const ShamanUpgradeProto* upgrade = UpgradeRow(level);
            if (!upgrade) return std::nullopt;
            return upgrade->BuffAttacker;
        }
        default: return static_cast<float>(entry.Point);
    }
}

}  // namespace

int GetNeedBead(const UserManager& model) {
    int need = std::numeric_limits<int>::max();
    const auto& tracks = model.ShamanUpgradeData;
    const int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    for (int level : {tracks.Heart, tracks.Attacker, tracks.Tanker, tracks.Helper}) {
        // Rows are taken to be numbered from 1 without gaps: with 30 rows a track at 30 is
        // finished, while one at 29 still reads row 30.
        if (level >= rows) continue;
        const ShamanUpgradeProto* next = DataManager::ShamanUpgrades().Find(level + 1);
        if (!next) {
            engine::Log::Warning("There is no shaman upgrade row for level " + std::to_string(level + 1));
            continue;
        }
        need = std::min(need, next->NeedBead);
    }
    return need;
}

GrowQuestState GrowQuests(const UserManager& model) {
    GrowQuestState state;
    // Stays true when there are no quests and no day bonuses.
    bool everyCleared = true;
    for (const auto& [id, entry] : model.GrowQuests) {
        const GrowQuestProto* row = DataManager::GrowQuests().Find(entry.ID);
        if (!row) {
            engine::Log::Warning("The growth quest " + std::to_string(entry.ID) + " has no row; it is skipped");
            continue;
        }
        if (row->Day > model.GrowQuestDay) continue;
        // Comes before the progress test, so an untaken quest whose progress cannot be told still
        // holds allCleared back; one without a row, skipped above, does not.
        if (!entry.Clear) everyCleared = false;
        auto progress = Progress(model, *row, entry);
        if (progress && *progress >= static_cast<float>(row->Count) && !entry.Clear) state.claimable = true;
    }
    // Day bonuses are not compared with GrowQuestDay, so an untaken entry of a later day also
    // holds allCleared back.
    for (const auto& [day, taken] : model.GrowQuestSpecialDatas)
        if (!taken) everyCleared = false;
    state.allCleared = everyCleared;
    return state;
}

std::optional<OfferButton> ButtonOf(const std::string& key) {
    if (key == "Stage") return OfferButton::Stage;
    if (key == "Reverse") return OfferButton::Reverse;
    if (key == "BeginnerPackage") return OfferButton::Beginner;
    for (int n = 1; n <= 3; ++n)
        if (key == "Super Value Package " + std::to_string(n)) return OfferButton::SuperValue;
    // Only 1 to 6 match: "Stage 6 Clear Package" and "Reverse 6 Clear Package" share the chapter
    // button, while "Stage 7 Clear Package" falls through to none.
    for (int n = 1; n <= 6; ++n)
        if (key == "Stage " + std::to_string(n) + " Clear Package" || key == "Reverse " + std::to_string(n) + " Clear Package")
            return OfferButton::Chapter;
    return std::nullopt;
}

}  // namespace MainLobbyRules
