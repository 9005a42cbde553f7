/*
 * Builds the part of another player's records that a versus opponent shows, and turns it into the
 * client's answer and a figure name. Read takes what it needs from the player store; Answer and
 * SkinName then work on that copy alone. A record whose text can't be used is noted in
 * `unreadable` while reading and dropped when answering.
 */
#include "server/PvpOpponents.h"

#include <map>

#include "data/DataManager.h"
#include "server/IntMaps.h"
#include "server/PlayerGrants.h"
#include "server/SkinRecords.h"

namespace server {

using nlohmann::json;

namespace {

// Present, but not a JSON object.
bool IsUnreadable(const PlayerStore& player, const char* key) {
    // An absent record is not unreadable: its key stays in the answer.
    if (!player.UserData(key)) return false;
    auto parsed = player.UserDataParsed(key);
    return !parsed || !parsed->is_object();
}

}  // namespace

PvpProfile PvpProfile::Read(PlayerStore& player) {
    PvpProfile profile;
    for (const char* key : {"Deck", "CardData", "SkinID", "ShamanUpgradeData"})
        if (IsUnreadable(player, key)) profile.unreadable.insert(key);
    // The cards are picked by the deck's ids, so an unreadable deck would make the card list look
    // empty.
    if (profile.unreadable.count("Deck")) profile.unreadable.insert("CardData");
    profile.points = player.Statistic("PVP").value_or(0);
    profile.deckIndex = player.Statistic("PVPDeck").value_or(0);
    profile.level = player.Statistic("PlayerLevel").value_or(1);
    json decks = UserDataJson(player, "Deck");
    json owned = UserDataJson(player, "CardData");
    const std::string index = std::to_string(profile.deckIndex);
    if (decks.is_object() && decks.contains(index) && decks[index].is_array())
        for (const auto& id : decks[index])
            if (id.is_number_integer()) profile.deck.push_back(id.get<int>());
    // Needs the deck filled above. Slots holding 0 stay in the deck but name no card, and ids the
    // player doesn't own are passed over.
    if (owned.is_object())
        for (int id : profile.deck)
            if (id != 0 && owned.contains(std::to_string(id))) profile.cards[std::to_string(id)] = owned[std::to_string(id)];
    profile.skins = StoredSkins(player);
    profile.shamanUpgrades = UserDataJson(player, "ShamanUpgradeData");
    return profile;
}

json PvpProfile::Answer() const {
    json decks = json::object();
    decks[std::to_string(deckIndex)] = deck;
    json userData = json::object();
    const std::pair<const char*, const json*> keys[] = {
        {"CardData", &cards}, {"Deck", &decks}, {"SkinID", &skins}, {"ShamanUpgradeData", &shamanUpgrades}};
    for (const auto& [key, value] : keys)
        if (!unreadable.count(key)) userData[key] = value->dump();
    return {{"UserData", std::move(userData)},
            {"Statistics", {{"PVP", points}, {"PVPDeck", deckIndex}, {"PlayerLevel", level}}}};
}

std::string PvpProfile::SkinName() const {
    // Skin ids and colours in numeric order, as the client's integer maps hold them.
    std::map<int, std::map<int, bool>> hasSkin;
    if (skins.is_object())
        for (const auto& [skin, colours] : skins.items()) {
            auto skinId = IntKey(skin);
            if (!skinId || !colours.is_object()) continue;
            for (const auto& [colour, selected] : colours.items())
                if (auto colourId = IntKey(colour)) hasSkin[*skinId][*colourId] = selected.is_boolean() && selected.get<bool>();
        }
    // Later skins overwrite earlier ones, while the break keeps the first selected colour within a
    // skin: with colours 3 and 4 selected for skin 2, and 1 and 6 for skin 5, the result is skin 5
    // and "S1". With nothing selected, skin 1 and an empty suffix remain.
    int skinId = 1;
    std::string suffix;
    for (const auto& [id, colours] : hasSkin)
        for (const auto& [colour, selected] : colours)
            if (selected) {
                skinId = id;
                suffix = "S" + std::to_string(colour);
                break;
            }
    const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
    return (row ? row->ResourcesName : std::string()) + "_" + suffix;
}

}  // namespace server
