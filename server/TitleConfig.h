// What the backend is configured with for the whole title: the virtual currencies and their
// recharge, the statistics that reset on a schedule, title data and coupons.
// Defaults are built in; a JSON file may override them (see FromJson).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

struct RechargeRule {
    int64_t max = 0;               // recharging stops at this amount
    int64_t secondsPerUnit = 0;    // one unit comes back after this long
};

struct CurrencyRule {
    std::string code;              // "GO", "HE", ...
    int64_t initial = 0;           // a new account's amount
    std::optional<RechargeRule> recharge;
};

// How often a statistic's leaderboard starts a new version (a season).
enum class StatisticReset { Never, Hour, Day, Week, Month };

struct CouponRule {
    std::string code;
    std::string itemId;            // the catalogue item the coupon puts in the inventory
    std::string displayName;
    int64_t maxUses = 0;           // over all players; 0 = no limit (each player still once)
    int storeId = 0;               // the store row whose goods "GetCouponItem" gives for the item; 0 = none
};

struct TitleConfig {
    std::vector<CurrencyRule> currencies;
    std::map<std::string, StatisticReset> statisticResets;
    std::map<std::string, std::string> titleData;   // written over the stored title data at start
    std::vector<CouponRule> coupons;                // added when not yet known
    // The lowest app versions allowed to play, as dotted text; told to the game at start-up.
    std::string androidMinimumVersion = "1.0.0";
    std::string iosMinimumVersion = "1.0.0";
    // Player ids of testers: they may play during maintenance and see the test tools.
    std::vector<std::string> testerIds;
    int64_t sessionSeconds = 24 * 3600;
    // How long the reply of a state-changing call is kept for re-sends; never less than a
    // session's lifetime (ReplyWindowSeconds), since a call may be sent again for as long as its
    // ticket holds.
    int64_t replyCacheSeconds = 24 * 3600;
    // Bounds on the kept replies inside that window: per account, and over every account.
    int64_t replyCacheAccountReplies = 5000;
    int64_t replyCacheAccountBytes = 16 << 20;
    int64_t replyCacheTotalBytes = int64_t{1} << 30;
    // Cool-downs of the rewarded videos by their "AdsTime" key, in seconds. The gold pot's is
    // the settings' GoldAdsTime hours unless named here, so it agrees with the reminder.
    std::map<std::string, int64_t> adCooldownSeconds;
    // Free gems one "GetFreeGemWithAds" video gives.
    int64_t freeGemAmount = 20;
    // Upgrade beads one "GetFreeBeadWithAds" video gives (no table holds it).
    int64_t freeBeadAmount = 3;
    // Battle items one "GetStageItemsWithAds" video gives, each drawn from the mode's offered rows.
    int64_t adStageItemCount = 2;
    // How long a hidden offer the lobby opens (beginner, chapter, super-value, restored) runs.
    int64_t hiddenOfferSeconds = 48 * 3600;

    static TitleConfig Defaults();
    // Defaults overridden by the members present in the JSON:
    //   {"currencies": [{"code","initial","rechargeMax","rechargeSeconds"}],
    //    "statisticResets": {"PVP": "Week"}, "titleData": {"key": "text"},
    //    "coupons": [{"code","itemId","displayName","maxUses"}],
    //    "aosVersion": "1.0.0", "iosVersion": "1.0.0", "testers": ["playerId"],
    //    "sessionSeconds": n, "replyCacheSeconds": n, "replyCacheAccountReplies": n,
    //    "replyCacheAccountBytes": n, "replyCacheTotalBytes": n, "hiddenOfferSeconds": n,
    //    "adCooldowns": {"BronzePot": seconds}, "freeGemAmount": n, "freeBeadAmount": n,
    //    "adStageItemCount": n}
    // Throws std::runtime_error on a malformed file.
    static TitleConfig FromJson(const nlohmann::json& json);

    const CurrencyRule* FindCurrency(std::string_view code) const;
    StatisticReset ResetOf(std::string_view statistic) const;
    bool IsTester(std::string_view playerId) const;
    // How long a kept reply stays: replyCacheSeconds, or a session's lifetime when that is longer.
    int64_t ReplyWindowSeconds() const;
    // The cool-down of an "AdsTime" key; 0 for a key without one.
    int64_t AdCooldownSeconds(std::string_view key) const;
};

}  // namespace server
