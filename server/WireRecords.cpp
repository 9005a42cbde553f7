/*
 * Turns stored account, inventory, recharge and leaderboard structs into nlohmann::json values,
 * reading only their arguments and keeping no state. Times pass through FormatIsoUtc, and the
 * inventory list is built from the single-item form. Absent optionals take two shapes: a missing
 * display name leaves its key out, while a missing reset time is sent as null.
 */
#include "server/WireRecords.h"

#include "server/Clock.h"

namespace server::wire {

using nlohmann::json;

json Item(const InventoryItem& item) {
    return {{"ItemId", item.itemId},
            {"ItemInstanceId", item.instanceId},
            {"DisplayName", item.displayName},
            {"PurchaseDate", FormatIsoUtc(item.grantedAt)}};
}

json Items(const std::vector<InventoryItem>& items) {
    // Starting from json::array() makes an empty inventory come out as [], where a
    // default-constructed json would be null.
    json list = json::array();
    for (const auto& item : items) list.push_back(Item(item));
    return list;
}

json RechargeTimes(const std::map<std::string, RechargeState>& states) {
    json times = json::object();
    for (const auto& [code, state] : states)
        times[code] = {{"RechargeMax", state.max},
                       {"RechargeTime", FormatIsoUtc(state.nextRechargeAt)},
                       {"SecondsToRecharge", state.secondsToRecharge}};
    return times;
}

json AccountInfo(const Account& account, const std::vector<Identity>& identities) {
    json titleInfo = {{"Created", FormatIsoUtc(account.createdAt)},
                      {"LastLogin", FormatIsoUtc(account.lastLogin)},
                      {"isBanned", account.banned}};
    if (account.displayName) titleInfo["DisplayName"] = *account.displayName;
    json info = {{"PlayFabId", account.playerId}, {"Created", FormatIsoUtc(account.createdAt)}, {"TitleInfo", titleInfo}};
    // Each provider writes one fixed key, so of two identities with the same provider the later in
    // the vector wins. A provider other than these four adds nothing.
    for (const auto& identity : identities) {
        if (identity.provider == "custom") info["CustomIdInfo"] = {{"CustomId", identity.subject}};
        if (identity.provider == "google") info["GoogleInfo"] = {{"GoogleId", identity.subject}};
        if (identity.provider == "facebook") info["FacebookInfo"] = {{"FacebookId", identity.subject}};
        if (identity.provider == "apple") info["AppleAccountInfo"] = {{"AppleSubjectId", identity.subject}};
    }
    return info;
}

json Leaderboard(const LeaderboardPage& page) {
    json entries = json::array();
    for (const auto& e : page.entries)
        entries.push_back({{"PlayFabId", e.playerId},
                           {"DisplayName", e.displayName},
                           {"Position", e.position},
                           {"StatValue", e.value}});
    // Both branches are wrapped in json because a string and nullptr share no common type for the
    // conditional.
    return {{"Leaderboard", entries},
            {"Version", page.version},
            {"NextReset", page.nextReset ? json(FormatIsoUtc(*page.nextReset)) : json(nullptr)}};
}

}  // namespace server::wire
