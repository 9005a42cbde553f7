/*
 * Pairs each description of a synergy row with the tier's value and joins the filled-in texts into
 * one line.
 */
#include "cards/SynergyText.h"

#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/StringTable.h"

std::string SynergyBuffText(const SynergyProto& row, int tier) {
    std::string text;
    for (std::size_t i = 0; i < row.Desc.size(); ++i) {
        const ListCell<float>& values = i == 0 ? row.BuffValues1 : row.BuffValues2;
        // One missing value discards the pieces already joined, so the caller gets either every
        // buff or an empty string.
        if (tier < 0 || static_cast<std::size_t>(tier) >= values.size()) {
            engine::Log::Warning("synergy " + std::to_string(row.ID) + " has no buff value " + std::to_string(i + 1) +
                                 " for tier " + std::to_string(tier));
            return {};
        }
        if (!text.empty()) text += ", ";
        text += StringTable::GetStringFormatKey(row.Desc[i], EventManager::FloatText(values[tier]));
    }
    return text;
}
