/*
 * Converts the backend's login JSON into CombinedPlayerData. FromText parses the text and passes
 * it to FromJson, which finds the payload and lets ReadPayload fill a local record member by
 * member. A wrong type inside raises an exception that FromJson turns into a logged error and a
 * false result, so callers never see it thrown.
 */
#include "backend/CombinedPlayerData.h"

#include "engine/Log.h"

// The pointer leads into the map itself, so it is valid only while that entry exists.
const std::string* CombinedPlayerData::FindUserData(const std::string& key) const {
    auto it = UserData.find(key);
    return it == UserData.end() ? nullptr : &it->second;
}

namespace {

// J does not appear in the parameters and cannot be deduced, so each call has to spell out
// Require<J>.
template <typename J>
void Require(bool condition, const std::string& what) {
    if (!condition) throw engine::JsonError(what, "has the wrong type");
}

template <typename J>
void ReadPayload(const J& payload, CombinedPlayerData& data) {
    // The payload itself must be an object, but a member that is null is treated like an absent
    // one.
    Require<J>(payload.is_object(), "InfoResultPayload");
    if (auto it = payload.find("PlayerProfile"); it != payload.end() && !it->is_null()) {
        Require<J>(it->is_object(), "PlayerProfile");
        // The id and the name are lenient: a value that is not text is skipped, whereas a wrong
        // type in the other members fails the whole read.
        if (auto id = it->find("PlayerId"); id != it->end() && id->is_string()) data.PlayerId = id->template get<std::string>();
        if (auto name = it->find("DisplayName"); name != it->end() && name->is_string())
            data.DisplayName = name->template get<std::string>();
    }
    if (auto it = payload.find("UserInventory"); it != payload.end() && !it->is_null())
        data.Inventory = it->template get<std::vector<InventoryItem>>();
    if (auto it = payload.find("PlayerStatistics"); it != payload.end() && !it->is_null()) {
        Require<J>(it->is_array(), "PlayerStatistics");
        // Entries are appended in order without merging, so a statistic named twice appears twice.
        for (const auto& s : *it) {
            Require<J>(s.is_object() && s.contains("StatisticName") && s["StatisticName"].is_string() &&
                           s.contains("Value") && s["Value"].is_number_integer(),
                       "PlayerStatistics");
            data.Statistics.emplace_back(s["StatisticName"].template get<std::string>(), s["Value"].template get<int>());
        }
    }
    if (auto it = payload.find("UserData"); it != payload.end() && !it->is_null()) {
        Require<J>(it->is_object(), "UserData");
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const auto& record = entry.value();
            // Both record forms end up as the same plain text: {"Deck": "x"} and {"Deck":
            // {"Value": "x"}} each store "x" under "Deck".
            if (record.is_string()) {
                data.UserData[entry.key()] = record.template get<std::string>();
            } else {
                Require<J>(record.is_object() && record.contains("Value") && record["Value"].is_string(),
                           "UserData." + entry.key());
                data.UserData[entry.key()] = record["Value"].template get<std::string>();
            }
        }
    }
    if (auto it = payload.find("UserVirtualCurrency"); it != payload.end() && !it->is_null())
        data.VirtualCurrency = it->template get<std::map<std::string, int>>();
    if (auto it = payload.find("UserVirtualCurrencyRechargeTimes"); it != payload.end() && !it->is_null())
        data.RechargeTimes = it->template get<std::map<std::string, RechargeTimeRecord>>();
}

}  // namespace

bool CombinedPlayerData::FromJson(const engine::Json& json, CombinedPlayerData& out, std::string* error) {
    try {
        // Filled separately and moved out only after everything was read, which keeps a failure
        // halfway from leaving a mix of old and new data in `out`.
        CombinedPlayerData data;
        if (json.is_object() && json.contains("InfoResultPayload")) {
            // Set first, so a "PlayerId" in the profile replaces it when both are there.
            if (auto id = json.find("PlayFabId"); id != json.end() && id->is_string()) data.PlayerId = id->get<std::string>();
            ReadPayload(json["InfoResultPayload"], data);
        } else {
            ReadPayload(json, data);
        }
        out = std::move(data);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Combined player data not read: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool CombinedPlayerData::FromText(std::string_view text, CombinedPlayerData& out, std::string* error) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // which is checked next.
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Combined player data not read: the text is not JSON");
        if (error) *error = "the text is not JSON";
        return false;
    }
    return FromJson(json, out, error);
}
