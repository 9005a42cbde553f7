/*
 * Converts login credentials to and from JSON text. FromJsonText parses the text, rejects whatever
 * is not an object, and lets from_json fill a default record through ReadForgiving, member by
 * member.
 */
#include "framework/LoginInfo.h"

#include "engine/JsonBounded.h"

namespace {
template <typename M>
void ReadForgiving(const engine::Json& json, const char* name, M& member) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        engine::detail::RequireRepresentable<M>(*it);
        // Read into a temporary first, so a failed conversion leaves the member as it was.
        M value = it->template get<M>();
        member = std::move(value);
    } catch (const std::exception&) {
        // a damaged member is skipped; the rest of the record still counts
    }
}
}  // namespace

void to_json(engine::Json& json, const LoginInfo& value) {
    json = engine::Json::object();
    json["Type"] = static_cast<int>(value.Type);
    json["NationID"] = value.NationID;
    json["UserID"] = value.UserID;
    json["AccessToken"] = value.AccessToken;
}

void from_json(const engine::Json& json, LoginInfo& value) {
    if (!json.is_object()) return;
    // Starts from the current type, so a missing or damaged "Type" converts back to the same
    // value. A number that EnumFromInt does not know leaves Type unchanged as well.
    int type = static_cast<int>(value.Type);
    ReadForgiving(json, "Type", type);
    if (auto known = engine::EnumFromInt<LoginPlatformType>(type)) value.Type = *known;
    ReadForgiving(json, "NationID", value.NationID);
    ReadForgiving(json, "UserID", value.UserID);
    ReadForgiving(json, "AccessToken", value.AccessToken);
}

std::string LoginInfo::ToJsonText() const { return engine::JsonToText(*this); }

std::optional<LoginInfo> LoginInfo::FromJsonText(std::string_view text) {
    engine::Json json = engine::ParseJsonBounded<engine::Json>(text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    LoginInfo info;
    from_json(json, info);
    return info;
}
