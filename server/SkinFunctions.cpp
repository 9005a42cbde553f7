/*
 * Lets a player wear a skin colour they own and buy new colours for gems. Both handlers turn the
 * request's ids into text keys, work on a normalised copy of the skin record and store the whole
 * record back once the checks have passed.
 */
#include <string>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/ProfileFunctions.h"
#include "server/SkinRecords.h"

namespace server {
namespace {

using nlohmann::json;

// Ids as decimal text, the form of the record's keys.
struct SkinArgs {
    std::string skin, colour;
};

std::optional<SkinArgs> ReadSkinArgs(const json& args) {
    auto skin = args::Int(args, "skinId");
    auto colour = args::Int(args, "colorId");
    if (!skin || !colour) return std::nullopt;
    return SkinArgs{std::to_string(*skin), std::to_string(*colour)};
}

CloudResult ApplySkin(CloudContext& ctx, const json& args) {
    auto chosen = ReadSkinArgs(args);
    if (!chosen) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    json skins = StoredSkins(player);
    // The skin is tested first, because the second lookup needs its member to exist.
    if (!skins.contains(chosen->skin) || !skins[chosen->skin].contains(chosen->colour))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Rewrites every flag, across all skins, so exactly one colour is worn afterwards: choosing
    // skin 2 colour 3 also clears a worn skin 1 colour 1.
    for (auto& [skin, colours] : skins.items())
        for (auto& [colour, worn] : colours.items()) worn = skin == chosen->skin && colour == chosen->colour;
    player.SetUserDataJson("SkinID", skins);
    return CloudResult::Reply({{"SkinData", skins}});
}

CloudResult BuySkinColor(CloudContext& ctx, const json& args) {
    auto chosen = ReadSkinArgs(args);
    if (!chosen) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    const GameSettingProto& settings = DataManager::GameSettings();
    const int colour = std::stoi(chosen->colour);
    // Colours run from 1 to the maximum, both included; 0 is refused because the normalised record
    // has no such key.
    if (colour < 1 || colour > settings.SkinColorMaxCount || settings.SkinColorBuyPrice < 0)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    json skins = StoredSkins(player);
    if (!skins.contains(chosen->skin)) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Comes before the spend, so asking again for an owned colour costs nothing.
    if (skins[chosen->skin].contains(chosen->colour)) return CloudResult::Error(GameError::ERR_ALREADY_BUY);
    if (!player.TrySpendGems(settings.SkinColorBuyPrice)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
    // Bought but not worn; ApplySkin puts it on.
    skins[chosen->skin][chosen->colour] = false;
    player.SetUserDataJson("SkinID", skins);
    return CloudResult::Reply(
        {{"SkinData", skins}, {"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}});
}

}  // namespace

void RegisterSkinFunctions(BackendServer& server) {
    server.RegisterCloudFunction("ApplySkin", ApplySkin);
    server.RegisterCloudFunction("BuySkinColor", BuySkinColor);
}

}  // namespace server
