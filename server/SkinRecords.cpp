#include "server/SkinRecords.h"

#include "server/IntMaps.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

json NormalisedSkins(const json& stored) {
    json skins = json::object();
    if (!stored.is_object()) return skins;
    for (const auto& [skin, colours] : stored.items()) {
        if (!IntKey(skin) || !colours.is_object()) continue;
        json& out = skins[skin] = json::object();
        for (const auto& [colour, worn] : colours.items()) {
            auto id = IntKey(colour);
            if (!id || !worn.is_boolean()) continue;
            const std::string key = std::to_string(*id == 0 ? 1 : *id);
            out[key] = (out.contains(key) && out[key].get<bool>()) || worn.get<bool>();
        }
    }
    return skins;
}

json StoredSkins(const PlayerStore& player) {
    // Read in place: the parsed record stays kept for the rest of the call and the next one.
    const auto stored = player.UserDataParsed("SkinID");
    return NormalisedSkins(stored ? *stored : json());
}

}  // namespace server
