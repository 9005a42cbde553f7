// Records of cloud-function answers. Each is read from the answer's JSON (its wire names are
// the server's); a record whose answer changes player state overwrites the player model with
// the server's totals in Apply(), which the caller runs once the call succeeded. Apply returns
// the card-merge routine when the answer started one (the caller may wait on it), else an
// empty handle.
//
//   auto response = ResponseBase::Create("EndBattle", replyJson);   // by cloud-function name
//   auto typed = ResponseBase::Parse<ResponseBattleEnd>(replyJson);  // or by type
//   if (response) co_await response->Apply();
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Routine.h"

class ResponseBase {
public:
    virtual ~ResponseBase() = default;
    // Overwrites the player model with the answer; answers that change nothing do nothing.
    virtual engine::Coroutine Apply() { return {}; }

    // The record of a cloud function's answer, or null (logged) for an unknown function or an
    // answer of the wrong shape.
    static std::shared_ptr<ResponseBase> Create(std::string_view functionName, const engine::Json& json);
    // The cloud functions Create knows.
    static std::vector<std::string> KnownFunctions();

    template <typename T>
    static std::shared_ptr<T> Parse(const engine::Json& json) {
        auto record = std::make_shared<T>();
        if (!engine::JsonTryGet(json, *record)) return nullptr;
        return record;
    }
};

// The base of every answer: the cloud script's game-error pair.
class ResponseErrorController : public ResponseBase {
public:
    int CloudScriptErrorCode = 0;
    int Stack = 0;

    // False without a game error; otherwise shows it through ShowGameError and answers true.
    bool IsError() const;
    // Set by the network code: hide the click blocker and show the error popup for a code.
    static inline std::function<void(int code)> ShowGameError;
};

// An answer the caller does not apply.
class ResponseSimple : public ResponseErrorController {};

#define BRACKMOOR_RESPONSE_JSON(Type, ...) \
    BRACKMOOR_JSON(Type, (CloudScriptErrorCode, "cloudScriptErrorCode"), (Stack, "stack") __VA_OPT__(, ) __VA_ARGS__)

BRACKMOOR_RESPONSE_JSON(ResponseSimple)
