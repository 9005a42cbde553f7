// The credentials of a login: kept on the device as the last login and handed to the login call
// (the backend uses this record too). Its JSON members are the field names. Reading is forgiving:
// a member that is missing or of the wrong kind keeps its default and the others are still read.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "framework/LoginPlatformType.h"

struct LoginInfo {
    LoginPlatformType Type = LoginPlatformType::Guest;
    std::string NationID;
    std::string UserID;
    std::string AccessToken;

    bool operator==(const LoginInfo&) const = default;

    std::string ToJsonText() const;
    // Null when the text is not a JSON object. Logs nothing: the text holds the access token.
    static std::optional<LoginInfo> FromJsonText(std::string_view text);
};

void to_json(engine::Json& json, const LoginInfo& value);
// Never throws; members that cannot be read keep their defaults.
void from_json(const engine::Json& json, LoginInfo& value);
