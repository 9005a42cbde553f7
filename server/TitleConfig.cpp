/*
 * Builds the title's settings and answers lookups on them. Defaults fills in the built-in tables,
 * FromJson starts from those and lays a JSON object over them, and the const lookups read the
 * result by name. A currency list in the JSON replaces the built-in one as a whole, while
 * statistic resets, title data and ad cool-downs are merged key by key. AdCooldownSeconds also
 * reads DataManager's game settings, so for two keys its answer depends on whether that data is
 * loaded.
 */
#include "server/TitleConfig.h"

#include <algorithm>
#include <stdexcept>

#include "data/DataManager.h"

namespace server {

TitleConfig TitleConfig::Defaults() {
    TitleConfig config;
    // Fields are code, starting amount and recharge. {30, 600} gives one unit back per 600
    // seconds, so from 0 to 30 takes 18000 seconds, or 5 hours; without a rule nothing recharges.
    config.currencies = {
        {"GO", 0, std::nullopt},
        {"FC", 0, std::nullopt},
        {"PC", 0, std::nullopt},
        {"HE", 30, RechargeRule{30, 600}},  // the heart bar counts down below the settings' HeartMaxCount (30)
        {"UB", 0, std::nullopt},
        {"HB", 0, std::nullopt},
        {"PV", 5, RechargeRule{5, 3600}},
    };
    config.statisticResets = {{"PVP", StatisticReset::Week}, {"InfiniteWave", StatisticReset::Week}};
    // GoldPot and ShamanUpgrade are absent on purpose: an entry here would hide the game settings
    // that AdCooldownSeconds falls back to.
    config.adCooldownSeconds = {
        {"BronzePot", 3600}, {"SilverPot", 2 * 3600}, {"DailySummonInit", 4 * 3600}, {"FreeGem", 8 * 3600},
        {"StageItem", 3600},   {"ReverseItem", 3600}, {"FreeBead", 8 * 3600},
        {"RechargeHeart", 4 * 3600}, {"PVP", 4 * 3600}};
    // The season pass's end; a title's configuration names its own season.
    config.titleData = {{"ShamanPassInitTime", "2030-01-01T00:00:00.000Z"}};
    return config;
}

namespace {
// The match is exact, so "week" is refused rather than taken as Never.
StatisticReset ResetFromName(const std::string& name) {
    if (name == "Never") return StatisticReset::Never;
    if (name == "Hour") return StatisticReset::Hour;
    if (name == "Day") return StatisticReset::Day;
    if (name == "Week") return StatisticReset::Week;
    if (name == "Month") return StatisticReset::Month;
    throw std::runtime_error("unknown statistic reset '" + name + "'");
}
}  // namespace

// Works on a local copy, so a throw leaves the caller no half-read configuration.
TitleConfig TitleConfig::FromJson(const nlohmann::json& json) {
    TitleConfig config = Defaults();
    try {
        if (!json.is_object()) throw std::runtime_error("the title configuration is not a JSON object");
        if (json.contains("currencies")) {
            // The built-in currencies go as soon as the key is present: a file that changes one
            // currency must list them all, and an empty list leaves none.
            config.currencies.clear();
            for (const auto& c : json.at("currencies")) {
                CurrencyRule rule{c.at("code").get<std::string>(), c.value("initial", int64_t{0}), std::nullopt};
                // rechargeMax switches recharging on and then requires rechargeSeconds;
                // rechargeSeconds alone is ignored.
                if (c.contains("rechargeMax"))
                    rule.recharge = RechargeRule{c.at("rechargeMax").get<int64_t>(), c.at("rechargeSeconds").get<int64_t>()};
                if (rule.code.empty() || rule.initial < 0 ||
                    (rule.recharge && (rule.recharge->max < 0 || rule.recharge->secondsPerUnit <= 0)))
                    throw std::runtime_error("bad currency '" + rule.code + "'");
                config.currencies.push_back(rule);
            }
        }
        if (json.contains("statisticResets"))
            for (const auto& [name, reset] : json.at("statisticResets").items())
                config.statisticResets[name] = ResetFromName(reset.get<std::string>());
        // Title data is text, so other JSON values are stored as their serialized form: 5 becomes
        // "5" and true becomes "true".
        if (json.contains("titleData"))
            for (const auto& [key, value] : json.at("titleData").items())
                config.titleData[key] = value.is_string() ? value.get<std::string>() : value.dump();
        // Only code and itemId are required; a coupon without a displayName shows its itemId.
        if (json.contains("coupons"))
            for (const auto& c : json.at("coupons"))
                config.coupons.push_back({c.at("code").get<std::string>(), c.at("itemId").get<std::string>(),
                                          c.value("displayName", c.at("itemId").get<std::string>()),
                                          c.value("maxUses", int64_t{0}), c.value("storeId", 0)});
        // From here on, value() keeps the built-in setting when a key is absent, but throws when
        // its type does not fit.
        config.androidMinimumVersion = json.value("aosVersion", config.androidMinimumVersion);
        config.iosMinimumVersion = json.value("iosVersion", config.iosMinimumVersion);
        if (json.contains("testers")) config.testerIds = json.at("testers").get<std::vector<std::string>>();
        config.sessionSeconds = json.value("sessionSeconds", config.sessionSeconds);
        config.replyCacheSeconds = json.value("replyCacheSeconds", config.replyCacheSeconds);
        config.replyCacheAccountReplies = json.value("replyCacheAccountReplies", config.replyCacheAccountReplies);
        config.replyCacheAccountBytes = json.value("replyCacheAccountBytes", config.replyCacheAccountBytes);
        config.replyCacheTotalBytes = json.value("replyCacheTotalBytes", config.replyCacheTotalBytes);
        if (config.replyCacheAccountReplies <= 0 || config.replyCacheAccountBytes <= 0 || config.replyCacheTotalBytes <= 0)
            throw std::runtime_error("the reply cache bounds must be positive");
        if (json.contains("adCooldowns"))
            for (const auto& [key, seconds] : json.at("adCooldowns").items()) {
                int64_t value = seconds.get<int64_t>();
                if (value < 0) throw std::runtime_error("negative cool-down of '" + key + "'");
                // Zero is accepted and kept as an entry, which is how a file turns off a
                // cool-down.
                config.adCooldownSeconds[key] = value;
            }
        config.freeGemAmount = json.value("freeGemAmount", config.freeGemAmount);
        config.freeBeadAmount = json.value("freeBeadAmount", config.freeBeadAmount);
        if (config.freeBeadAmount < 0) throw std::runtime_error("negative freeBeadAmount");
        if (config.freeGemAmount < 0) throw std::runtime_error("negative freeGemAmount");
        config.adStageItemCount = json.value("adStageItemCount", config.adStageItemCount);
        if (config.adStageItemCount < 0) throw std::runtime_error("negative adStageItemCount");
        config.hiddenOfferSeconds = json.value("hiddenOfferSeconds", config.hiddenOfferSeconds);
    } catch (const nlohmann::json::exception& e) {
        // Turns the library's parse and type errors into the one exception type callers are
        // promised; the runtime_errors thrown above pass by this handler unchanged.
        throw std::runtime_error(std::string("bad title configuration: ") + e.what());
    }
    return config;
}

// The pointer refers into the currencies vector, so it is good only while this configuration lives
// and that list is unchanged. Null means an unknown code.
const CurrencyRule* TitleConfig::FindCurrency(std::string_view code) const {
    for (const auto& c : currencies)
        if (c.code == code) return &c;
    return nullptr;
}

StatisticReset TitleConfig::ResetOf(std::string_view statistic) const {
    auto it = statisticResets.find(std::string(statistic));
    return it == statisticResets.end() ? StatisticReset::Never : it->second;
}

// With replyCacheSeconds 600 and sessionSeconds 86400 the window is 86400.
int64_t TitleConfig::ReplyWindowSeconds() const { return std::max(replyCacheSeconds, sessionSeconds); }

bool TitleConfig::IsTester(std::string_view playerId) const {
    for (const auto& id : testerIds)
        if (id == playerId) return true;
    return false;
}

int64_t TitleConfig::AdCooldownSeconds(std::string_view key) const {
    auto it = adCooldownSeconds.find(std::string(key));
    // A configured entry wins over the game settings, even when it is 0.
    if (it != adCooldownSeconds.end()) return it->second;
    // Widened before multiplying so the product is computed in 64 bits; a GoldAdsTime of 4 gives
    // 14400 seconds. Without loaded data the key falls through to 0.
    if (key == "GoldPot" && DataManager::HasData()) return int64_t{DataManager::GameSettings().GoldAdsTime} * 3600;
    // The settings give the upgrade video's cool-down in minutes.
    if (key == "ShamanUpgrade" && DataManager::HasData())
        return int64_t{DataManager::GameSettings().ShamanUpgradeAdsTime} * 60;
    return 0;
}

}  // namespace server
