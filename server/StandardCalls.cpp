/*
 * Answers the backend's standard calls, each found by name in one table. Handlers share one
 * signature: they take the call's context and the JSON body and return the JSON of the reply. A
 * refusal is thrown as CallRefused with an error name and a message, so a handler that returns has
 * succeeded. FindStandardCall leads from a name to its handler, which works on the account, player
 * store and database held in the context.
 */
#include "server/StandardCalls.h"

#include "data/DataManager.h"
#include "data/NicknameText.h"

#include <map>
#include <set>
#include <string>

#include "server/AccountFunctions.h"
#include "server/BodyFields.h"
#include "server/CallRefused.h"
#include "server/Clock.h"
#include "server/Leaderboards.h"
#include "server/Protocol.h"
#include "server/SocialTokens.h"
#include "server/Statistics.h"
#include "server/TitleStore.h"
#include "server/WireRecords.h"

namespace server {

namespace {

using nlohmann::json;

// Calls about a player by id answer only for the caller's own account.
void RequireOwnPlayer(const StandardCallContext& ctx, const json& body) {
    // The id is optional: leaving it out means the caller's own account, and just a different id
    // is refused.
    auto asked = body::OptionalString(body, "PlayFabId");
    if (asked && *asked != ctx.account.playerId)
        throw CallRefused("NotAuthorized", "Only the player's own account can be read");
}

// Bundles several reads into one reply. Each section is added only when its flag is set, so a
// section that wasn't asked for is absent from the payload and not empty.
json Combine(StandardCallContext& ctx, const json& body) {
    RequireOwnPlayer(ctx, body);
    // Without parameters every flag reads as false, and the reply holds the player id with an
    // empty payload.
    json asked = body.is_object() && body.contains("InfoRequestParameters") ? body["InfoRequestParameters"] : json::object();
    if (!asked.is_object()) throw CallRefused("InvalidParams", "\"InfoRequestParameters\" must be an object");
    json payload = json::object();
    if (body::OptionalBool(asked, "GetUserAccountInfo", false))
        payload["AccountInfo"] = wire::AccountInfo(ctx.account, Accounts(ctx.db).IdentitiesOf(ctx.account.id));
    if (body::OptionalBool(asked, "GetUserInventory", false)) payload["UserInventory"] = wire::Items(ctx.player.Inventory());
    if (body::OptionalBool(asked, "GetUserVirtualCurrency", false)) {
        payload["UserVirtualCurrency"] = ctx.player.AllCurrencies();
        payload["UserVirtualCurrencyRechargeTimes"] = wire::RechargeTimes(ctx.player.RechargeStates());
    }
    if (body::OptionalBool(asked, "GetUserData", false)) {
        auto keys = body::OptionalStringList(asked, "UserDataKeys");
        // An empty key list asks for all entries. A requested key that the player doesn't have is
        // left out of the reply without an error.
        std::set<std::string> wanted(keys.begin(), keys.end());
        json data = json::object();
        for (const auto& [key, value] : ctx.player.AllUserData())
            if (wanted.empty() || wanted.count(key))
                data[key] = {{"Value", value.value}, {"LastUpdated", FormatIsoUtc(value.updatedAt)}};
        payload["UserData"] = data;
    }
    if (body::OptionalBool(asked, "GetPlayerStatistics", false)) {
        auto names = body::OptionalStringList(asked, "PlayerStatisticNames");
        // The same filter as for user data: no names means all statistics.
        std::set<std::string> wanted(names.begin(), names.end());
        json statistics = json::array();
        for (const auto& s : ctx.player.AllStatistics())
            if (wanted.empty() || wanted.count(s.name))
                statistics.push_back({{"StatisticName", s.name}, {"Value", s.value}, {"Version", s.version}});
        payload["PlayerStatistics"] = statistics;
    }
    if (body::OptionalBool(asked, "GetPlayerProfile", false)) {
        json profile = {{"PlayerId", ctx.account.playerId}};
        // The field is left out for an account that has no name yet.
        if (ctx.account.displayName) profile["DisplayName"] = *ctx.account.displayName;
        payload["PlayerProfile"] = profile;
    }
    if (body::OptionalBool(asked, "GetTitleData", false))
        payload["TitleData"] = TitleStore(ctx.db).TitleData(body::OptionalStringList(asked, "TitleDataKeys"));
    return {{"PlayFabId", ctx.account.playerId}, {"InfoResultPayload", payload}};
}

// Sets the first nickname for free and later ones against a paid credit. The order matters: the
// name rule and the credit are checked before anything is written, and the credit is removed only
// once the new name is set.
json CreateNickname(StandardCallContext& ctx, const json& body) {
    std::string name = body::RequiredString(body, "DisplayName");
    // The game's own rule, where the backend has the game's tables.
    if (DataManager::HasData()) {
        // Without loaded tables these length and bad-word checks are skipped, and the result of
        // SetDisplayName alone decides.
        const auto& settings = DataManager::GameSettings();
        NicknameFault fault = NicknameText::Check(name, DataManager::BadWords(), settings.NicknameMinLength,
                                                  settings.NicknameMaxLength);
        if (fault != NicknameFault::None)
            throw CallRefused("InvalidParams", "Invalid display name", protocol::kBackendError,
                              {{"fault", fault == NicknameFault::Length ? "Length" : "BadWord"}});
    }
    // A named account renames only with a paid change (AccountFunctions.h), spent when the name is set.
    const bool rename = ctx.account.displayName.has_value();
    // Only the presence of the credit counts, not its value.
    if (rename && !ctx.player.UserData(kNicknameCredit))
        throw CallRefused("NicknameChangeNotPaid", "A nickname change must be paid first");
    switch (Accounts(ctx.db).SetDisplayName(ctx.account.id, name)) {
        case NameResult::Set:
            // The taken and invalid cases never get here, so the player keeps the credit and can
            // try another name.
            if (rename) ctx.player.RemoveUserData(kNicknameCredit);
            return {{"DisplayName", name}};
        case NameResult::Taken: throw CallRefused("NameNotAvailable", "Name not available");
        // Leaves the switch for the throw at the end of the function.
        case NameResult::Invalid: break;
    }
    throw CallRefused("InvalidParams", "Invalid display name");
}

// Only statistics the title keeps have boards: a read of another name is refused before it
// reaches the store.
std::string StatisticName(const StandardCallContext& ctx, const json& body) {
    std::string name = body::RequiredString(body, "StatisticName");
    // The checks run from cheap to specific: empty, too long, then unknown to the title. A name
    // that passes is returned and can go to the leaderboard code as it is.
    if (name.empty()) throw CallRefused("InvalidParams", "\"StatisticName\" must not be empty");
    if (name.size() > kMaxStatisticNameLength)
        throw CallRefused("InvalidParams", "\"StatisticName\" is longer than " +
                                               std::to_string(kMaxStatisticNameLength) + " characters");
    if (!IsKnownStatistic(ctx.config, name)) throw CallRefused("StatisticNotFound", "The title keeps no such statistic");
    return name;
}

json GetLeaderBoard(StandardCallContext& ctx, const json& body) {
    std::string statistic = StatisticName(ctx, body);
    // Defaults are the top of the board and the largest page. A missing version is handed on as an
    // empty optional, not as a number.
    auto page = LeaderboardFrom(ctx.db, ctx.config, statistic, body::OptionalInt(body, "StartPosition").value_or(0),
                                body::OptionalInt(body, "MaxResultsCount").value_or(kMaxLeaderboardEntries),
                                body::OptionalInt(body, "Version"), ctx.now);
    return wire::Leaderboard(page);
}

// Centres the page on the caller or on another player. Boards can be read about others, so
// RequireOwnPlayer is not used here.
json GetLeaderBoardAroundPlayer(StandardCallContext& ctx, const json& body) {
    std::string statistic = StatisticName(ctx, body);
    int64_t accountId = ctx.account.id;
    if (auto asked = body::OptionalString(body, "PlayFabId"); asked && *asked != ctx.account.playerId) {
        // The body names a player by the player id, while the leaderboard works with the internal
        // account id, so another player's id is looked up first.
        auto other = Accounts(ctx.db).FindByPlayerId(*asked);
        if (!other) throw CallRefused("AccountNotFound", "User not found");
        accountId = other->id;
    }
    auto page = LeaderboardAround(ctx.db, ctx.config, statistic, accountId,
                                  body::OptionalInt(body, "MaxResultsCount").value_or(kMaxLeaderboardEntries),
                                  body::OptionalInt(body, "Version"), ctx.now);
    return wire::Leaderboard(page);
}

// The body is ignored, so a player id in it has no effect and the reply is about the caller's own
// account.
json GetInventory(StandardCallContext& ctx, const json&) {
    return {{"Inventory", wire::Items(ctx.player.Inventory())},
            {"VirtualCurrency", ctx.player.AllCurrencies()},
            {"VirtualCurrencyRechargeTimes", wire::RechargeTimes(ctx.player.RechargeStates())}};
}

// Title data belongs to the title and not to a player, so there is no ownership check.
json GetTitleData(StandardCallContext& ctx, const json& body) {
    return {{"Data", TitleStore(ctx.db).TitleData(body::OptionalStringList(body, "Keys"))}};
}

json GetAccountInfo(StandardCallContext& ctx, const json& body) {
    // Must come first: the reply is built from the caller's account, so a request for another id
    // is refused and not answered with the wrong player's data.
    RequireOwnPlayer(ctx, body);
    return {{"AccountInfo", wire::AccountInfo(ctx.account, Accounts(ctx.db).IdentitiesOf(ctx.account.id))}};
}

// The common part of the link calls, which differ only in the provider's name and the body field
// that carries the token. The provider's name selects the token check and also appears in the
// error messages.
json Link(StandardCallContext& ctx, const json& body, const char* provider, const char* tokenField) {
    auto token = body::OptionalString(body, tokenField).value_or("");
    // The token is turned into an identity before the account is touched. A missing token goes
    // through the same check as an empty string.
    auto identity = ctx.signIn.Check(provider, token);
    if (!identity) throw CallRefused("InvalidIdentityToken", std::string("The ") + provider + " token is not valid");
    // ForceLink is false unless the body sets it.
    switch (Accounts(ctx.db).Link(ctx.account.id, *identity, body::OptionalBool(body, "ForceLink", false))) {
        case LinkResult::Linked:
        // Linking the same identity again counts as success, so a client can repeat the call after
        // a lost reply.
        case LinkResult::AlreadyLinked: return json::object();
        case LinkResult::AccountHasOther:
            throw CallRefused("AccountAlreadyLinked", std::string("The account is linked to another ") + provider +
                                                          " identity already");
        case LinkResult::ClaimedElsewhere:
            throw CallRefused("LinkedAccountAlreadyClaimed",
                              std::string("The ") + provider + " identity is linked to another account");
        // Shares its error name with the case above; just the message tells that the identity is
        // the other account's only login.
        case LinkResult::LastLoginElsewhere:
            throw CallRefused("LinkedAccountAlreadyClaimed",
                              std::string("The ") + provider + " identity is the only login of another account");
    }
    return json::object();
}

json LinkFacebook(StandardCallContext& ctx, const json& body) { return Link(ctx, body, "facebook", "AccessToken"); }
json LinkGoogleAccount(StandardCallContext& ctx, const json& body) {
    return Link(ctx, body, "google", "ServerAuthCode");
}
json LinkApple(StandardCallContext& ctx, const json& body) { return Link(ctx, body, "apple", "IdentityToken"); }

json RedeemCoupon(StandardCallContext& ctx, const json& body) {
    std::string code = body::RequiredString(body, "CouponCode");
    // Filled in by RedeemCoupon below and read only after a successful redemption, when it names
    // the item to grant.
    CouponRule coupon;
    // Each result but Redeemed throws, so the grant below is reached only with a redeemed code.
    // Three of the refusals share the name CouponAlreadyRedeemed and differ in their message.
    switch (TitleStore(ctx.db).RedeemCoupon(ctx.account.id, code, ctx.now, coupon)) {
        case TitleStore::Redemption::Redeemed: break;
        case TitleStore::Redemption::Unknown: throw CallRefused("CouponCodeNotFound", "Coupon code not found");
        case TitleStore::Redemption::AlreadyUsed:
            throw CallRefused("CouponAlreadyRedeemed", "Coupon has already been redeemed");
        case TitleStore::Redemption::UsedUp: throw CallRefused("CouponAlreadyRedeemed", "Coupon has been used up");
        case TitleStore::Redemption::SameItem:
            throw CallRefused("CouponAlreadyRedeemed", "A coupon of the same item has already been redeemed");
    }
    json granted = json::array();
    // Granted after the redemption, because a code that is refused must not yield an item.
    granted.push_back(wire::Item(ctx.player.GrantItem(coupon.itemId, coupon.displayName)));
    return {{"GrantedItems", granted}};
}

// The table of handlers, built once on first use. The transparent comparator std::less<> lets
// FindStandardCall search with a string_view without making a std::string. Most names come from
// ServerRequestType, so they follow the enum; the last two are written out. A new call becomes
// reachable by an entry here.
const std::map<std::string, StandardCall, std::less<>>& Calls() {
    static const std::map<std::string, StandardCall, std::less<>> calls = {
        {std::string(engine::EnumName(ServerRequestType::Combine)), &Combine},
        {std::string(engine::EnumName(ServerRequestType::CreateNickname)), &CreateNickname},
        {std::string(engine::EnumName(ServerRequestType::GetLeaderBoardAroundPlayer)), &GetLeaderBoardAroundPlayer},
        {std::string(engine::EnumName(ServerRequestType::GetInventory)), &GetInventory},
        {std::string(engine::EnumName(ServerRequestType::GetTitleData)), &GetTitleData},
        {std::string(engine::EnumName(ServerRequestType::GetLeaderBoard)), &GetLeaderBoard},
        {std::string(engine::EnumName(ServerRequestType::LinkFacebook)), &LinkFacebook},
        {std::string(engine::EnumName(ServerRequestType::GetAccountInfo)), &GetAccountInfo},
        {std::string(engine::EnumName(ServerRequestType::RedeemCoupon)), &RedeemCoupon},
        {"LinkGoogleAccount", &LinkGoogleAccount},
        {"LinkApple", &LinkApple},
    };
    return calls;
}

}  // namespace

StandardCall FindStandardCall(std::string_view name) {
    auto it = Calls().find(name);
    // An unknown name gives nullptr, which the caller must test before calling.
    return it == Calls().end() ? nullptr : it->second;
}

// The names come out sorted, as the map keeps its keys in order.
std::vector<std::string> StandardCallNames() {
    std::vector<std::string> names;
    for (const auto& [name, call] : Calls()) names.push_back(name);
    return names;
}

}  // namespace server
