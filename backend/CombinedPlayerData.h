// The backend's combined player information as the player model reads it at login and when a
// recharge countdown runs out. FromJson takes the backend's answer (the object holding
// "InfoResultPayload", or that payload itself) so the network code hands over the JSON as is.
//
// Payload members read: "PlayerProfile" {"PlayerId", "DisplayName"}, "UserInventory"
// [{"ItemId", "ItemInstanceId", "DisplayName"}], "PlayerStatistics" [{"StatisticName", "Value"}],
// "UserData" {key: {"Value": text} or text}, "UserVirtualCurrency" {code: amount},
// "UserVirtualCurrencyRechargeTimes" {code: {"RechargeMax", "RechargeTime", "SecondsToRecharge"}}.
// Every member is optional; an absent one leaves its field empty.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"

// The backend's recharge state of one refilling currency.
struct RechargeTimeRecord {
    int RechargeMax = 0;
    engine::DateTime RechargeTime;
    int SecondsToRecharge = 0;
};
BRACKMOOR_JSON(RechargeTimeRecord, (RechargeMax, "RechargeMax"), (RechargeTime, "RechargeTime"),
               (SecondsToRecharge, "SecondsToRecharge"))

struct InventoryItem {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string DisplayName;
};
BRACKMOOR_JSON(InventoryItem, (ItemId, "ItemId"), (ItemInstanceId, "ItemInstanceId"), (DisplayName, "DisplayName"))

struct CombinedPlayerData {
    std::string PlayerId;
    std::optional<std::string> DisplayName;
    std::vector<InventoryItem> Inventory;
    std::vector<std::pair<std::string, int>> Statistics;  // in the backend's order
    std::map<std::string, std::string> UserData;          // key -> the record's text
    std::map<std::string, int> VirtualCurrency;           // code -> amount
    std::map<std::string, RechargeTimeRecord> RechargeTimes;

    const std::string* FindUserData(const std::string& key) const;

    // False (with an error logged and `out` unchanged) when the JSON is not of this shape.
    static bool FromJson(const engine::Json& json, CombinedPlayerData& out, std::string* error = nullptr);
    static bool FromText(std::string_view text, CombinedPlayerData& out, std::string* error = nullptr);
};
