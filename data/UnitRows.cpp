/*
 * Resolves a skill's per-tier columns: the installed lookup gives the level of the player's card,
 * the game settings turn it into a tier, and the tier indexes the row's list. One lookup serves
 * all rows.
 */
#include "data/UnitRows.h"

#include <span>

#include "data/DataManager.h"

namespace {
SkillProto::OwnedCardLevelLookup& OwnedCardLevel() {
    static SkillProto::OwnedCardLevelLookup lookup;
    return lookup;
}

// An index outside the list gives 0, not the last entry: index 2 of a two-entry list is 0.
int EntryOrZero(std::span<const int> values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : 0;
}
}  // namespace

void SkillProto::SetOwnedCardLevelLookup(OwnedCardLevelLookup lookup) { OwnedCardLevel() = std::move(lookup); }

int SkillProto::CurrentTier() const {
    const auto& lookup = OwnedCardLevel();
    // Calling an empty std::function would throw, so having no lookup counts as having no card.
    std::optional<int> level = lookup ? lookup(ID) : std::nullopt;
    return level ? DataManager::GameSettings().GetUpgradeConditionLevel(*level) : 0;
}

int SkillProto::RangeTypeAtTier(int tier) const { return EntryOrZero(mRangeType, tier); }
int SkillProto::TargetCountAtTier(int tier) const { return EntryOrZero(mTargetCount, tier); }
int SkillProto::RangeType() const { return RangeTypeAtTier(CurrentTier()); }
int SkillProto::TargetCount() const { return TargetCountAtTier(CurrentTier()); }
