/*
 * Creates versus opponents as ordinary player accounts whose starting data is then overwritten.
 * EnsurePvpBots seeds one random source and passes it through each MakeBot call, which draws the
 * id, name, deck and skin from it in a fixed order; adding, removing or moving a draw therefore
 * changes the bots made after it. Strength follows from the points drawn for a bot: card level,
 * shaman upgrades and player level are computed from them. The ranking boards are filled last,
 * once the bots exist.
 */
#include "server/PvpBots.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/NicknameText.h"
#include "server/AccountFunctions.h"
#include "server/BotRankings.h"
#include "server/Accounts.h"
#include "server/CardPool.h"
#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/Statistics.h"

namespace server {

using nlohmann::json;

namespace {

// Point bands, each with its number of bots: three within ±25 of a new player, then one band for
// each doubling of the matchmaking window.
struct Band {
    int low, high, bots;
};
// Both ends of a band can be drawn. The bots add up to 3 + 4 + 4 + 4 + 3 + 3 + 3 = 24, the value
// of kPvpBotCount, so a change here needs the same change there.
constexpr Band kBands[] = {{0, 25, 3}, {26, 50, 4}, {51, 100, 4}, {101, 200, 4}, {201, 400, 3}, {401, 800, 3}, {801, 1600, 3}};

const char* const kNameStarts[] = {"Moss", "Ash", "Thorn", "Ember", "Frost", "Dusk", "Briar", "Cinder",
                                   "Gale", "Rook", "Sable", "Wren", "Fern", "Slate", "Bram", "Kestrel"};
const char* const kNameEnds[] = {"fang", "claw", "horn", "tail", "wing", "paw", "eye", "root", "song", "hide"};

// Both bounds are included, and low must not exceed high, as the standard distribution requires.
int Draw(int low, int high, SharedRandom& random) { return std::uniform_int_distribution<int>(low, high)(random); }

template <typename T, size_t N>
const T& Pick(const T (&list)[N], SharedRandom& random) {
    return list[Draw(0, static_cast<int>(N) - 1, random)];
}

// A card's record at a level, its stats from the tables' curves.
json CardAt(int cardId, int level) {
    // A null record is handed back as it is, and MakeBot then leaves that card out of "CardData".
    json record = NewCardRecord(cardId);
    if (record.is_null()) return record;
    // The level never falls below the one a new record carries: asking for 1 when the record
    // starts at 3 gives 3.
    level = std::max(level, record.value("Level", 1));
    record["Level"] = level;
    if (const UnitStatCurve* curve = DataManager::AnimalStats().Find(cardId)) {
        // Curves hold level 1 at index 0, so level 4 reads index 3. Past the end of a curve, the
        // record keeps the value it was created with.
        if (level - 1 < static_cast<int>(curve->hp.size())) record["Hp"] = curve->hp[level - 1];
        if (level - 1 < static_cast<int>(curve->atk.size())) record["Damage"] = curve->atk[level - 1];
    } else if (const std::vector<float>* curve = DataManager::SkillStats().Find(cardId)) {
        if (level - 1 < static_cast<int>(curve->size())) record["Damage"] = (*curve)[level - 1];
    }
    return record;
}

int DrawAnimal(ClassType classType, SharedRandom& random) {
    std::vector<int> ids;
    for (const auto& [id, row] : DataManager::Animals())
        if (row.ClassType == classType) ids.push_back(id);
    // With no animal of the class the slot becomes 0, which also keeps Draw from being called with
    // the range 0 to -1.
    return ids.empty() ? 0 : ids[Draw(0, static_cast<int>(ids.size()) - 1, random)];
}

// A Tanker, an Attacker and a Helper, then two card skills, all different.
std::vector<int> DrawDeck(SharedRandom& random) {
    std::vector<int> deck;
    for (ClassType type : {ClassType::Tanker, ClassType::Attacker, ClassType::Helper}) deck.push_back(DrawAnimal(type, random));
    std::vector<int> skills;
    // A card that is not in the animal table is taken to be a skill.
    for (int id : AllCards())
        if (!DataManager::Animals().Contains(id)) skills.push_back(id);
    std::shuffle(skills.begin(), skills.end(), random);
    // Missing skills are filled with 0, so the deck has 3 + 2 = 5 entries even with short tables.
    for (size_t i = 0; i < 2; ++i) deck.push_back(i < skills.size() ? skills[i] : 0);
    return deck;
}

std::string DrawName(Accounts& accounts, int64_t accountId, SharedRandom& random) {
    const GameSettingProto& settings = DataManager::GameSettings();
    // The first eight attempts use a bare name, of which there are 16 * 10 = 160. From attempt 8
    // on, a number from 1 to 99 is added, so names remain available once the bare ones are taken.
    // The loop ends only when a name passes the nickname rule and SetDisplayName accepts it.
    for (int attempt = 0;; ++attempt) {
        std::string name = std::string(Pick(kNameStarts, random)) + Pick(kNameEnds, random);
        if (attempt >= 8) name += std::to_string(Draw(1, 99, random));
        if (NicknameText::Check(name, DataManager::BadWords(), settings.NicknameMinLength, settings.NicknameMaxLength) !=
            NicknameFault::None)
            continue;
        if (accounts.SetDisplayName(accountId, name) == NameResult::Set) return name;
    }
}

void MakeBot(Database& db, const TitleConfig& config, int64_t now, int points, SharedRandom& random) {
    Accounts accounts(db);
    std::optional<Account> account;
    while (!account) {
        char id[24];
        // "B0" and 14 hex digits make 16 characters, which fit the buffer with the terminator; the
        // shift leaves at most 56 bits of a 64-bit draw, exactly 14 digits. If no account comes
        // back, another id is drawn.
        std::snprintf(id, sizeof id, "B0%014llX", static_cast<unsigned long long>(random() >> 8));
        account = accounts.CreateWithoutLogin(id, now);
    }
    DrawName(accounts, account->id, random);
    PlayerStore bot(db, config, account->id, account->playerId, now);
    // Must run before the writes below, which replace parts of the starting data such as the cards
    // and decks.
    SetUpNewAccount(bot, random);
    bot.SetUserData("PvpBot", "1");
    bot.SetUserData("TutorialNum", std::to_string(kLastTutorialStep));

    const GameSettingProto& settings = DataManager::GameSettings();
    // One level per 100 points: 99 points give level 1, 250 give 3, and 1600 give 17 unless
    // CardMaxLevel is lower. The inner max keeps the upper bound at 1 or more, since clamp needs
    // ordered bounds.
    const int cardLevel = std::clamp(1 + points / 100, 1, std::max(1, settings.CardMaxLevel));
    const std::vector<int> deck = DrawDeck(random);
    json cards = json::object();
    for (int id : deck)
        if (json record = CardAt(id, cardLevel); !record.is_null()) cards[std::to_string(id)] = record;
    bot.SetUserData("CardData", cards.dump());
    json decks = json::object();
    decks["0"] = deck;
    for (int i = 1; i < kStartingDeckCount; ++i) decks[std::to_string(i)] = std::vector<int>(kDeckSize, 0);
    bot.SetUserData("Deck", decks.dump());

    json skins = json::object();
    if (!DataManager::CharacterSkins().empty()) {
        const int skin = DataManager::CharacterSkins()
                             .EntryAt(Draw(0, static_cast<int>(DataManager::CharacterSkins().size()) - 1, random))
                             .first;
        skins[std::to_string(skin)] = {{"0", true}};
    }
    bot.SetUserData("SkinID", skins.dump());
    // One upgrade level per 200 points, so 450 points give 2, capped at the number of upgrade
    // rows.
    const int upgradeLevel = std::min(points / 200, static_cast<int>(DataManager::ShamanUpgrades().size()));
    bot.SetUserData("ShamanUpgradeData",
                    json{{"Heart", upgradeLevel}, {"Tanker", upgradeLevel}, {"Attacker", upgradeLevel}, {"Helper", upgradeLevel}}
                        .dump());

    const int maxLevel = DataManager::Stats().empty() ? 1 : static_cast<int>(DataManager::Stats().size());
    // Starts from the level that opens versus play: with PVPOpenLevel 10, a bot of 350 points gets
    // level 13, if the table has that many levels.
    bot.SetStatistic("PlayerLevel", std::clamp(settings.PVPOpenLevel + points / 100, 1, maxLevel));
    // Points at deck "0", the only one filled above; the other decks hold zeros.
    bot.SetStatistic("PVPDeck", 0);
    bot.SetStatistic("PVP", points);
    SetStatisticBase(db, account->id, "PVP", points);
}

}  // namespace

bool IsPvpBot(const PlayerStore& player) { return player.UserData("PvpBot").has_value(); }

void EnsurePvpBots(Database& db, const TitleConfig& config, int64_t now) {
    const std::string_view key[] = {"PvpBot"};
    // A single account carrying the mark skips all the work, so a partly made set would never be
    // completed; the surrounding transaction prevents that. It also means that new bands or a new
    // seed do not reach a backend that already has bots.
    if (!db.AccountRows().WithUserData(key).empty()) return;
    SharedRandom random(kPvpBotSeed);
    for (const Band& band : kBands)
        for (int i = 0; i < band.bots; ++i) MakeBot(db, config, now, Draw(band.low, band.high, random), random);
    DrawBotRankings(db, config, now);
}

}  // namespace server
