// The wire envelope between the game's network layer and the backend, shared by both.
//
// Request (one JSON object; over HTTP the kind may instead be given by the path):
//   {"kind": "login" | "call" | "cloud",
//    "name": login platform ("Guest", "Google", "Facebook", "Apple"),
//            standard call (a ServerRequestType name, e.g. "Combine") or cloud-function name,
//    "callId": text, the same on every re-send of one call; a new one per call,
//    "sessionTicket": the ticket from login (not for "login"),
//    "body": the call's JSON object}
// Reply:
//   {"ok": true,  "callId": ..., "data": {...}}
//   {"ok": false, "callId": ..., "error": {"code": n, "name": text, "message": text, "details": {...}}}
// "error.code" is already the client's classification: 50022 banned account, 50017 session
// expired, -1 any other backend failure. A cloud function's own refusal is not an error
// envelope: it comes back as data.FunctionResult = {"cloudScriptErrorCode": code, "stack": 1}.
// Cloud data: {"FunctionName", "FunctionResult" (object or null), "Logs": [{"Level","Message"}],
//              "Error": null or {"Error": name, "Message": text}} (a script failure).
// Over HTTP each kind is one POST endpoint: /login, /call, /cloud.
#pragma once
#include <optional>
#include <string_view>

#include "engine/Enum.h"
#include "framework/LoginPlatformType.h"  // shared with the client: one enum on both sides of the wire

// Standard backend calls; the integer values are fixed, the names travel as "name".
enum class ServerRequestType {
    Combine = 0,
    CreateNickname = 1,
    GetLeaderBoardAroundPlayer = 2,
    GetInventory = 4,
    GetTitleData = 5,
    GetLeaderBoard = 6,
    LinkFacebook = 8,
    GetAccountInfo = 9,
    RedeemCoupon = 10,
};
BRACKMOOR_ENUM(ServerRequestType, Combine, CreateNickname, GetLeaderBoardAroundPlayer, GetInventory, GetTitleData,
               GetLeaderBoard, LinkFacebook, GetAccountInfo, RedeemCoupon)


namespace protocol {

enum class CallKind { Login, Standard, Cloud };

constexpr std::string_view KindName(CallKind kind) {
    switch (kind) {
        case CallKind::Login: return "login";
        case CallKind::Standard: return "call";
        case CallKind::Cloud: return "cloud";
    }
    return "";
}
constexpr std::optional<CallKind> KindFromName(std::string_view name) {
    if (name == "login") return CallKind::Login;
    if (name == "call") return CallKind::Standard;
    if (name == "cloud") return CallKind::Cloud;
    return std::nullopt;
}
constexpr std::string_view HttpPath(CallKind kind) {
    switch (kind) {
        case CallKind::Login: return "/login";
        case CallKind::Standard: return "/call";
        case CallKind::Cloud: return "/cloud";
    }
    return "";
}

// Envelope field names.
inline constexpr const char* kKind = "kind";
inline constexpr const char* kName = "name";
inline constexpr const char* kCallId = "callId";
inline constexpr const char* kSessionTicket = "sessionTicket";
inline constexpr const char* kBody = "body";
inline constexpr const char* kOk = "ok";
inline constexpr const char* kData = "data";
inline constexpr const char* kError = "error";

// error.code values.
inline constexpr int kBackendError = -1;
inline constexpr int kExpiredSession = 50017;
inline constexpr int kBannedAccount = 50022;

// The message of a banned account's refusal; the client recognises it by this text too.
inline constexpr const char* kBannedMessage = "The account making this request is currently banned";

}  // namespace protocol

// Game error codes a cloud function answers with; each is also the string-table id of its message.
namespace GameError {
inline constexpr int ERR_MISSING_CARD = 50001;
inline constexpr int ERR_NOT_ENOUGH_HEART = 50002;
inline constexpr int ERR_NOT_ENOUGH_GOLD = 50003;
inline constexpr int ERR_NOT_ENOUGH_GEM = 50004;
inline constexpr int ERR_CHECK_PLAY_STAGE = 50005;
inline constexpr int ERR_CANT_UPGRADE_OVER_MAX_LEVEL = 50006;
inline constexpr int ERR_CANT_UPGRADE_CARD = 50007;
inline constexpr int ERR_ALREADY_GOT_GIFT = 50008;
inline constexpr int ERR_LACK_CARD_COUNT = 50009;
inline constexpr int ERR_NOT_UPDATE_DAY = 50010;
inline constexpr int ERR_CANT_BUY_CARD = 50011;
inline constexpr int ERR_ALREADY_BUY = 50012;
inline constexpr int ERR_NOT_AVAILABLE_YET = 50013;
inline constexpr int ERR_NOT_ENOUGH_POINT = 50015;
inline constexpr int ERR_QUEST_LIST_IS_FULL = 50016;
inline constexpr int ERR_EXPIRE_TOKEN = 50017;
inline constexpr int ERR_SHAMANPASS_BUY = 50018;
inline constexpr int ERR_CHECK_CONDITION = 50019;
inline constexpr int ERR_INFINITEWAVE_PAY_REWARD_BUY = 50020;
inline constexpr int ERR_CANT_SYNTHESIS = 50021;
inline constexpr int ERR_BAN_ID = 50022;
inline constexpr int ERR_DAILYDUNGEON_COUNT_ZERO = 50023;
inline constexpr int ERR_NOT_ENOUGH_HONOR_BELL = 50025;
inline constexpr int ERR_WRONG_COUPON_NUMBER = 50026;
inline constexpr int ERR_ALREADY_USE_COUPON = 50027;
inline constexpr int ERR_ALREADY_GET_SAME_COUPON = 50028;
// A battle end our backend could not confirm from the battle's log: nothing is granted.
inline constexpr int ERR_BATTLE_NOT_VERIFIED = 50030;
// A battle log of another game version or table set: the client must update.
inline constexpr int ERR_CLIENT_OUTDATED = 50031;
// A battle end whose replay did not end as claimed (or did not end): nothing is granted.
inline constexpr int ERR_BATTLE_REPLAY_REFUSED = 50032;
}  // namespace GameError
