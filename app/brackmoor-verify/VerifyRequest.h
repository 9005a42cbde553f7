// One request to the battle verifier and its reply, as they travel on the verifier's pipe: one JSON
// object a line each way.
//
// Request: {"id", "mode" (server::BattleMode: 1 stage, 2 endless, 3 reverse, 4 daily dungeon,
//           5 versus), "rowId", "seed" (the dealt seed), "items" [battle item ids], "continued",
//           "opponent" (the bound opponent record or null), "snapshot" (the open battle's
//           BattleSnapshot record), "log" (the end call's "battleLog"), "maxSteps"}
// Reply:   {"id", "ok": true, "function", "args" (the replayed end call's, "battleLog" left out),
//           "steps", "micros"}
//       or {"id", "ok": false, "why": "unfinished" | "cap" | "rejected" | "bad-request", "detail",
//           "steps"}
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleInfoBase.h"
#include "battle/BattleInputLog.h"
#include "engine/Json.h"

struct VerifyRequest {
    int64_t id = 0;
    StageType mode = StageType::None;
    int rowId = 0;
    uint64_t seed = 0;
    std::vector<int> items;
    bool continued = false;
    engine::Json opponent;                          // null outside versus
    engine::Json snapshot = engine::Json::object();
    BattleLog log;
    uint64_t maxSteps = 0;

    // Nothing, with `error` filled (and `id` when the request carried one), for a request that
    // is not of this form or whose log does not read.
    static std::optional<VerifyRequest> FromJson(const engine::Json& json, int64_t& id, std::string& error);
};

struct VerifyReply {
    enum class Why { None, Unfinished, Cap, Rejected, BadRequest };

    int64_t id = 0;
    Why why = Why::None;                            // None: played to its end
    std::string function;
    engine::Json args = engine::Json::object();
    std::string detail;
    uint64_t steps = 0;
    uint64_t micros = 0;

    bool Ok() const { return why == Why::None; }
    engine::Json ToJson() const;
    static VerifyReply Refused(int64_t id, Why why, std::string detail, uint64_t steps = 0);
};
