/*
 * Reads and writes the end times that decide when a rewarded video may be watched again.
 * StoredAdsTime feeds both the check and the start of a cool-down, and a missing or unreadable
 * entry leaves the video ready.
 */
#include "server/AdCooldowns.h"

#include <string>

#include "engine/DateTime.h"
#include "server/Clock.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

int AdTypeOfPot(ChestType chest) {
    switch (chest) {
        case ChestType::Gold: return 2;
        case ChestType::Silver: return 1;
        default: return 0;
    }
}

// Uses the same numbers as AdTypeOfPot, so a Gold chest gives 2 and then the gold key. Numbers
// outside 1 and 2 fall to bronze.
const char* PotKeyOfAdType(int adType) {
    switch (adType) {
        case 2: return kGoldPotKey;
        case 1: return kSilverPotKey;
        default: return kBronzePotKey;
    }
}

json StoredAdsTime(const PlayerStore& player) {
    json record = UserDataJson(player, "AdsTime");
    return record.is_object() ? record : json::object();
}

bool IsAdReady(const PlayerStore& player, std::string_view key, int64_t now) {
    json record = StoredAdsTime(player);
    auto it = record.find(std::string(key));
    if (it == record.end() || !it->is_string()) return true;
    engine::DateTime end;
    if (!engine::DateTime::TryParse(it->get<std::string>(), end)) return true;
    // Ticks become whole Unix seconds, dropping the fraction, to compare with now. An end equal to
    // now is already ready.
    int64_t endSeconds = (end.ToUniversalTime().Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
    return endSeconds <= now;
}

json StartAdCooldown(CloudContext& ctx, std::string_view key) {
    json record = StoredAdsTime(ctx.Player());
    // Replaces this key's end and keeps the other keys, as the whole record is written back.
    record[std::string(key)] = FormatIsoUtc(ctx.NowSeconds() + ctx.Config().AdCooldownSeconds(key));
    ctx.Player().SetUserData("AdsTime", record.dump());
    return record;
}

}  // namespace server
