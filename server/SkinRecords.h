// The stored skin record "SkinID": {skin id: {colour id: worn}}, colour ids from 1. Accounts made
// before colours were numbered from 1 hold colour "0"; it is read as colour 1 (kept worn when it
// was), so old and new records answer the same.
#pragma once
#include <nlohmann/json.hpp>

namespace server {

class PlayerStore;

// The record with colour "0" read as "1" and members that are not {colour: flag} maps dropped.
nlohmann::json NormalisedSkins(const nlohmann::json& stored);
// The player's record, normalised; empty when absent or unreadable.
nlohmann::json StoredSkins(const PlayerStore& player);

}  // namespace server
