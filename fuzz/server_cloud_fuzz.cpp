// The bodies of cloud functions and standard calls, sent by a logged-in player. Input: up to
// eight calls, one a line: the function's name, a space, and the body's JSON text ("call:" before
// the name makes it a standard call). A name the backend does not know picks one it does, so every
// line runs a handler. Rules: every reply is a well-formed envelope, no call ends in an unexpected
// exception, and no currency has left its range after the calls.
#include <vector>

#include "FuzzBackend.h"
#include "backend/ResponseBase.h"

namespace {

std::vector<std::string> gCloudNames;
const std::vector<std::string> kStandardNames = {"Combine",       "CreateNickname", "GetLeaderBoardAroundPlayer",
                                                 "GetInventory",  "GetTitleData",   "GetLeaderBoard",
                                                 "LinkFacebook",  "GetAccountInfo", "RedeemCoupon"};

// The functions the game calls that this backend answers (the rest would only be "not found").
std::vector<std::string> RegisteredCloudFunctions() {
    fuzz::FuzzBackend backend;
    std::vector<std::string> names;
    for (const std::string& name : ResponseBase::KnownFunctions()) {
        nlohmann::json reply = fuzz::FuzzBackend::Reply(backend.Call(protocol::CallKind::Cloud, name, "{}"));
        const nlohmann::json& error = reply["data"]["Error"];
        if (!(error.is_object() && error.value("Error", "") == "CloudScriptNotFound")) names.push_back(name);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(99);
    gCloudNames = RegisteredCloudFunctions();
    if (gCloudNames.empty()) fuzz::Fail("the backend answers no cloud function");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::Text(data, size);
    fuzz::FuzzBackend& backend = fuzz::FuzzBackend::ForNextInput();
    for (int call = 0; call < 8 && !input.empty(); ++call) {
        auto [line, rest] = fuzz::SplitFirstLine(input);
        input = rest;
        std::size_t space = line.find(' ');
        std::string_view name = line.substr(0, space);
        std::string_view body = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        protocol::CallKind kind = protocol::CallKind::Cloud;
        if (name.starts_with("call:")) {
            kind = protocol::CallKind::Standard;
            name = fuzz::PickName(name.substr(5), kStandardNames);
        } else {
            name = fuzz::PickName(name, gCloudNames);
        }
        fuzz::FuzzBackend::Reply(backend.Call(kind, name, body));
    }
    backend.CheckWallet();
    return 0;
}
