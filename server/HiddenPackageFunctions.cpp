/*
 * Opens time-limited store offers in the player's "HiddenStore" user data and reopens one that has
 * run out unbought. Each handler checks its own condition (an Easy reverse record, the next step
 * of the super-value series, an earned chapter package or an expired offer) and then goes through
 * OpenOffer, the one place here that writes an entry. Refusals return before that write, and a
 * successful reply carries the whole set of offers, not just the changed one.
 */
#include "server/HiddenPackageFunctions.h"

#include <algorithm>
#include <string>

#include "data/ChapterPackageRule.h"
#include "data/DataManager.h"
#include "engine/DateTime.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"
#include "server/StageProgress.h"
#include "server/TitleConfig.h"

namespace server {

using nlohmann::json;

namespace {

constexpr int64_t SUPER_VALUE_TUTORIAL_STEP = 6;
constexpr int SUPER_VALUE_LAST = 3;

// Serves both as the offer's key in "HiddenStore" and as the inventory display name DueSuperValue
// looks for. If the two texts differed, a granted package would not advance the series.
std::string SuperValueKey(int value) { return "Super Value Package " + std::to_string(value); }

json Offers(const PlayerStore& player) {
    json offers = UserDataJson(player, "HiddenStore");
    return offers.is_object() ? offers : json::object();
}

// Opens (or reopens) the offer `key` until now plus the title's offer time; answers every offer.
CloudResult OpenOffer(CloudContext& ctx, json offers, const std::string& key) {
    // Overwrites an entry already under the key, "IsBuy" included, so callers must first rule out
    // a bought or running offer. At second 1000 with an offer time of 3600, the offer ends at
    // 4600.
    offers[key] = {{"Time", FormatIsoUtc(ctx.NowSeconds() + ctx.Config().hiddenOfferSeconds)}, {"IsBuy", false}};
    ctx.Player().SetUserData("HiddenStore", offers.dump());
    return CloudResult::Reply({{"HiddenStore", offers}});
}

// An offer's end in Unix seconds; none when it does not read as a time.
std::optional<int64_t> OfferEnd(const json& offer) {
    if (!offer.is_object() || !offer.contains("Time") || !offer["Time"].is_string()) return std::nullopt;
    engine::DateTime end;
    if (!engine::DateTime::TryParse(offer["Time"].get<std::string>(), end)) return std::nullopt;
    // The epoch's ticks come off before the division, which leaves whole Unix seconds to compare
    // with NowSeconds.
    return (end.ToUniversalTime().Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

// The row id of the Easy record with the highest stage number; none without an Easy record.
std::optional<int> FurthestEasyRow(const json& records) {
    std::optional<int> row;
    // A record without "stageNum" also reads as -1 and cannot beat this start, so it is not
    // chosen. On equal numbers the first one met stays.
    int64_t best = -1;
    for (const auto& [id, record] : records.items()) {
        if (!record.is_object() || record.value("level", -1) != static_cast<int>(StageLevel::Easy)) continue;
        int64_t number = record.value("stageNum", int64_t{-1});
        int rowId = 0;
        try {
            // Throws for a key that does not start with a number or does not fit an int; that
            // record is skipped instead of failing the call.
            rowId = std::stoi(id);
        } catch (const std::exception&) {
            continue;
        }
        if (number > best) {
            best = number;
            row = rowId;
        }
    }
    return row;
}

const StageProto* LastEasyStage(const PlayerStore& player) {
    auto row = FurthestEasyRow(StageRecords(player, "CurrentStageList"));
    return row ? DataManager::AllStages().Find(*row) : nullptr;
}

// The reverse list's ids name reverse rows, so the row found is turned into its stage. IsEarned
// thus gets two stages of the same type.
const StageProto* LastEasyReverseStage(const PlayerStore& player) {
    auto row = FurthestEasyRow(StageRecords(player, "CurrentReverseList"));
    const ReverseProto* reverse = row ? DataManager::AllReverses().Find(*row) : nullptr;
    return reverse ? reverse->StageProto() : nullptr;
}

CloudResult UpdateBeginnerPackage(CloudContext& ctx, const json&) {
    json offers = Offers(ctx.Player());
    if (offers.contains("BeginnerPackage")) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    if (!FurthestEasyRow(StageRecords(ctx.Player(), "CurrentReverseList")))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    return OpenOffer(ctx, std::move(offers), "BeginnerPackage");
}

// The super-value offer the player is due: 1 before the series, N + 1 once "Super Value Package
// N" was granted (its inventory item), 0 once the last one was.
int DueSuperValue(const PlayerStore& player) {
    // The highest granted number counts, not how many are held: package 2 alone makes 3 due, and
    // package 3 gives 0 even without 1 and 2.
    int granted = 0;
    for (const InventoryItem& item : player.Inventory())
        for (int n = 1; n <= SUPER_VALUE_LAST; ++n)
            if (item.displayName == SuperValueKey(n)) granted = std::max(granted, n);
    return granted >= SUPER_VALUE_LAST ? 0 : granted + 1;
}

// Opens the due offer of the series; the value must be the due one. A repeat of an offer already
// open, and the series' end (0), answer the offers as they are.
CloudResult UpdateSuperValuePackage(CloudContext& ctx, const json& args) {
    auto value = args::Int(args, "value", 0, SUPER_VALUE_LAST);
    if (!value || *value != DueSuperValue(ctx.Player())) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json offers = Offers(ctx.Player());
    if (*value == 0) return CloudResult::Reply({{"HiddenStore", offers}});
    if (UserDataInt(ctx.Player(), "TutorialNum", 0) < SUPER_VALUE_TUTORIAL_STEP)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    std::string key = SuperValueKey(static_cast<int>(*value));
    // An offer whose time has passed also stops here and is not extended; reopening it is left to
    // RestoreHiddenPackage.
    if (offers.contains(key)) return CloudResult::Reply({{"HiddenStore", offers}});
    return OpenOffer(ctx, std::move(offers), key);
}

CloudResult UpdateChapterPackages(CloudContext& ctx, const json& args) {
    auto key = args::String(args, "keyName");
    if (!key) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    bool isPackage = false;
    // The name becomes a key in "HiddenStore", so only product names among the candidate rows are
    // accepted.
    for (const StoreProto* row : ChapterPackageRule::Candidates(DataManager::Stores())) isPackage |= row->ProductName == *key;
    if (!isPackage) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json offers = Offers(ctx.Player());
    if (offers.contains(*key)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    if (!ChapterPackageRule::IsEarned(*key, LastEasyStage(ctx.Player()), LastEasyReverseStage(ctx.Player())))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    return OpenOffer(ctx, std::move(offers), *key);
}

CloudResult RestoreHiddenPackage(CloudContext& ctx, const json& args) {
    auto key = args::String(args, "keyName");
    if (!key) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json offers = Offers(ctx.Player());
    if (!offers.contains(*key)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Refers into offers, so it must not be used once offers is moved in the return below.
    const json& offer = offers[*key];
    if (offer.is_object() && offer.value("IsBuy", false)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    auto end = OfferEnd(offer);
    // An offer that ends exactly now counts as over and can be reopened. One whose end cannot be
    // read is refused.
    if (!end || *end > ctx.NowSeconds()) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    return OpenOffer(ctx, std::move(offers), *key);
}

}  // namespace

void RegisterHiddenPackageFunctions(BackendServer& server) {
    server.RegisterCloudFunction("UpdateBeginnerPackage", UpdateBeginnerPackage);
    server.RegisterCloudFunction("UpdateSuperValuePackage", UpdateSuperValuePackage);
    server.RegisterCloudFunction("UpdateChapterPackages", UpdateChapterPackages);
    server.RegisterCloudFunction("RestoreHiddenPackage", RestoreHiddenPackage);
}

}  // namespace server
