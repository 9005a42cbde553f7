/*
 * Reads one request object into a VerifyRequest and writes a VerifyReply back as JSON. FromJson
 * tests the fields one after another and gives up at the first that fails, so a caller gets either
 * a whole request or just a reason. The pipe loop hands a whole request to the replay and turns a
 * reason into a BadRequest reply through Refused. Which of the two reply shapes ToJson writes
 * depends on Ok() alone.
 */
#include "VerifyRequest.h"

namespace {

// ToJson asks for a name only when the reply is not Ok, so the empty string for None does not
// reach the pipe.
const char* WhyName(VerifyReply::Why why) {
    switch (why) {
        case VerifyReply::Why::Unfinished: return "unfinished";
        case VerifyReply::Why::Cap: return "cap";
        case VerifyReply::Why::Rejected: return "rejected";
        case VerifyReply::Why::BadRequest: return "bad-request";
        case VerifyReply::Why::None: break;
    }
    return "";
}

}  // namespace

// The id is read before the other fields, so a refusal for a later field still carries it. Without
// an integer id the caller's value stays as it was, which is 0 in the pipe loop.
std::optional<VerifyRequest> VerifyRequest::FromJson(const engine::Json& json, int64_t& id, std::string& error) {
    auto fail = [&](std::string why) -> std::optional<VerifyRequest> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the request is not an object");
    if (!json.contains("id") || !json["id"].is_number_integer()) return fail("the request has no id");
    VerifyRequest request;
    request.id = id = json["id"].get<int64_t>();
    // A missing key and a wrong type both give nothing; 3.0 is refused too, being a float.
    auto integer = [&](const char* key) -> std::optional<int64_t> {
        if (!json.contains(key) || !json[key].is_number_integer()) return std::nullopt;
        return json[key].get<int64_t>();
    };
    const auto mode = integer("mode");
    if (!mode || *mode < 1 || *mode > 5) return fail("the request names no battle mode");
    request.mode = static_cast<StageType>(*mode);
    const auto row = integer("rowId");
    // The upper bound keeps the cast to int from changing the value; row 0 is allowed.
    if (!row || *row < 0 || *row > INT32_MAX) return fail("the request has no row id");
    request.rowId = static_cast<int>(*row);
    const auto seed = integer("seed");
    if (!seed || *seed < 0) return fail("the request has no seed");
    request.seed = static_cast<uint64_t>(*seed);
    const auto maxSteps = integer("maxSteps");
    if (!maxSteps || *maxSteps <= 0) return fail("the request has no step cap");
    request.maxSteps = static_cast<uint64_t>(*maxSteps);
    const engine::Json& items = json.value("items", engine::Json::array());
    // A missing list means no items; 16 entries pass, 17 are refused.
    if (!items.is_array() || items.size() > 16) return fail("the request's items are not a short list");
    for (const auto& item : items) {
        if (!item.is_number_integer()) return fail("an item of the request is not a number");
        request.items.push_back(item.get<int>());
    }
    request.continued = json.value("continued", false);
    request.opponent = json.value("opponent", engine::Json());
    if (request.mode == StageType::PVP && !request.opponent.is_object()) return fail("a versus battle without its opponent");
    // A missing snapshot becomes null here, not the struct's empty object, so it is refused.
    request.snapshot = json.value("snapshot", engine::Json());
    if (!request.snapshot.is_object()) return fail("the request has no snapshot");
    // Versus needs two opponents: the bound record checked above and the one inside the snapshot.
    if (request.mode == StageType::PVP && !request.snapshot.value("Opponent", engine::Json()).is_object())
        return fail("the snapshot holds no opponent");
    std::string logError;
    auto log = BattleLog::FromJson(json.value("log", engine::Json()), logError);
    if (!log) return fail("the log does not read: " + logError);
    if (log->screenWidth < 1 || log->screenHeight < 1 || log->screenWidth > 16384 || log->screenHeight > 16384)
        return fail("the log's screen size is out of bounds");
    request.log = std::move(*log);
    return request;
}

engine::Json VerifyReply::ToJson() const {
    if (Ok())
        return {{"id", id}, {"ok", true}, {"function", function}, {"args", args}, {"steps", steps}, {"micros", micros}};
    return {{"id", id}, {"ok", false}, {"why", WhyName(why)}, {"detail", detail}, {"steps", steps}};
}

// The function, args and micros keep their defaults. Passing Why::None would make the reply count
// as Ok.
VerifyReply VerifyReply::Refused(int64_t id, Why why, std::string detail, uint64_t steps) {
    VerifyReply reply;
    reply.id = id;
    reply.why = why;
    reply.detail = std::move(detail);
    reply.steps = steps;
    return reply;
}
