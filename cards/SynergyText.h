// The buff texts of a synergy tier, shown by the synergy tab's slots and the synergy popups.
// A synergy row's "desc" holds one text id per buff, in buff order, each with "[#Count]" where
// the tier's value goes; the tier itself comes from SynergyTier (battle/BattleInfoBase.h), the
// rule the battle set-up uses too.
//
//   text->text = SynergyBuffText(row, SynergyTier(row, UserManager::Instance->HasCard));
#pragma once
#include <string>

#include "data/GrowthRows.h"

// Each buff's text for tier `tier` (the first buff's value from BuffValues1, the others' from
// BuffValues2, in the default text form of a float), joined with ", ". Empty, with a warning
// logged, when a buff's values stop short of the tier.
std::string SynergyBuffText(const SynergyProto& row, int tier);
