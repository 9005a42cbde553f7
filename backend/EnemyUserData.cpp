/*
 * Turns another player's stored data into typed fields. Reading fills the fields, and the
 * accessors then work on them: the stat row comes from the level, the skin name from the owned
 * skins, the defence deck from the decks and the deck index. The user data and the statistics are
 * read independently, so either may come first, but the accessors give sensible answers only after
 * both.
 */
#include "backend/EnemyUserData.h"

#include "backend/ResponseBattles.h"
#include "backend/SkinChoice.h"
#include "data/DataManager.h"
#include "engine/Log.h"

namespace {

// Takes the bare text or the text under "Value" and parses it into a local value first, so input
// that is not text or does not parse leaves the field as it was.
template <typename T>
void ReadKey(const engine::Json& value, const std::string& key, T& field) {
    const engine::Json* text = &value;
    if (value.is_object() && value.contains("Value")) text = &value["Value"];
    if (!text->is_string()) {
        engine::Log::Error("The opponent's \"" + key + "\" is not text");
        return;
    }
    T parsed{};
    if (engine::JsonTryParse(text->get<std::string>(), parsed)) field = std::move(parsed);
    else engine::Log::Error("The opponent's \"" + key + "\" could not be read");
}

}  // namespace

void EnemyUserData::ReadUserData(const engine::Json& userData) {
    if (!userData.is_object()) return;
    for (auto it = userData.begin(); it != userData.end(); ++it) {
        const std::string& key = it.key();
        if (key == "CardData") ReadKey(it.value(), key, HasCard);
        else if (key == "Deck") ReadKey(it.value(), key, Decks);
        else if (key == "SkinID") {
            ReadKey(it.value(), key, HasSkin);
            NormaliseSkinColours(HasSkin);
        }
        else if (key == "ShamanUpgradeData") ReadKey(it.value(), key, ShamanUpgradeData);
    }
}

void EnemyUserData::ReadStatistics(const engine::Json& statistics) {
    // A value that is not a JSON integer is skipped, so the field keeps its former value, for
    // instance the initial level 1.
    auto take = [&](const std::string& name, const engine::Json& value) {
        if (!value.is_number_integer()) return;
        int v = value.get<int>();
        if (name == "PVP") PvPPoint = v;
        else if (name == "PVPDeck") PvPDeckIndex = v;
        else if (name == "PlayerLevel") Level = v;
    };
    if (statistics.is_array()) {
        for (const auto& s : statistics)
            if (s.is_object() && s.contains("StatisticName") && s["StatisticName"].is_string() && s.contains("Value"))
                take(s["StatisticName"].get<std::string>(), s["Value"]);
    } else if (statistics.is_object()) {
        for (auto it = statistics.begin(); it != statistics.end(); ++it) take(it.key(), it.value());
    }
}

void EnemyUserData::Read(const ResponseGetEnemyUserData& response) {
    ReadUserData(response.UserData);
    ReadStatistics(response.Statistics);
}

const ::StatProto* EnemyUserData::StatProto() const { return DataManager::Stats().Find(Level); }

// With no table row for the chosen skin, the name is just "_" and the suffix.
std::string EnemyUserData::SkinName() const {
    auto [skinId, suffix] = ChooseSkin(HasSkin);
    const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
    return (row ? row->ResourcesName : std::string()) + "_" + suffix;
}

// The pointer leads into Decks, so reading a new "Deck" value ends its validity.
const std::vector<int>* EnemyUserData::DefenceDeck() const {
    auto it = Decks.find(PvPDeckIndex);
    if (it != Decks.end()) return &it->second;
    engine::Log::Error("The opponent has no deck " + std::to_string(PvPDeckIndex));
    return nullptr;
}
