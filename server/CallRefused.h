// A backend call refused by the service itself (not a cloud function's game error): bad
// parameters, a taken name, an unknown coupon... It becomes the reply's "error" member.
#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Protocol.h"

namespace server {

class CallRefused : public std::runtime_error {
public:
    CallRefused(std::string name, const std::string& message, int code = protocol::kBackendError,
                nlohmann::json details = nlohmann::json::object())
        : std::runtime_error(message), mCode(code), mName(std::move(name)), mDetails(std::move(details)) {}

    int Code() const { return mCode; }
    const std::string& Name() const { return mName; }
    const nlohmann::json& Details() const { return mDetails; }

private:
    int mCode;
    std::string mName;
    nlohmann::json mDetails;
};

}  // namespace server
