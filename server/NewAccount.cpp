/*
 * Builds the records a new account starts with and writes those the account lacks. SetUpNewAccount
 * fills the wallet when the tutorial step is missing, then fills in missing user data and
 * statistics from the game settings, the data tables and fixed values. The Complete functions work
 * the same way inside one record: they keep what is held and add an entry for each table row
 * without one, so they serve both an empty start and a table that has grown. The shared random is
 * drawn on only for the daily quest and the daily summon.
 */
#include "server/NewAccount.h"

#include <string>

#include "data/DataManager.h"
#include "server/DailyOffers.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

namespace {

std::string Key(int id) { return std::to_string(id); }

// Takes the first normal-grade animal of the class in table order, so reordering the table can
// change the starter deck.
int FirstAnimal(ClassType classType) {
    for (const auto& [id, row] : DataManager::Animals())
        if (row.ClassType == classType && row.GradeType == GradeType::Normal) return id;
    return 0;
}

// Walks the skills in table order for a normal-grade card skill with this target type, and gives 0
// when none fits. With mustHitMonsters set, skills that apply to Animal are passed over as well.
int FirstCardSkill(SkillTargetType target, bool mustHitMonsters) {
    for (const auto& [id, row] : DataManager::Skills()) {
        if (row.UseType != SkillUseType::Card || row.GradeType != GradeType::Normal || row.TargetType != target)
            continue;
        if (mustHitMonsters && row.ApplyType == SkillApplyType::Animal) continue;
        return id;
    }
    return 0;
}

json StarterCards(const std::vector<int>& deck) {
    json cards = json::object();
    for (int id : deck) {
        json record = NewCardRecord(id);
        // NewCardRecord gives null for an id that is in neither card table, so an empty deck slot
        // gets no card record.
        if (!record.is_null()) cards[Key(id)] = record;
    }
    return cards;
}

// Deck "0" holds the starter cards and the others hold zeros: with three decks of five slots, "1"
// and "2" are each [0,0,0,0,0].
json StarterDecks(const std::vector<int>& deck) {
    json decks = json::object();
    decks["0"] = deck;
    for (int i = 1; i < kStartingDeckCount; ++i) decks[Key(i)] = std::vector<int>(kDeckSize, 0);
    return decks;
}

// The first skin of the table, with its colour "1" set to true, where a skin granted later starts
// with false. An empty table gives an empty object rather than reading entry 0.
json BasicSkin() {
    json skins = json::object();
    if (!DataManager::CharacterSkins().empty())
        skins[Key(DataManager::CharacterSkins().EntryAt(0).first)] = {{"1", true}};
    return skins;
}

// The first achievement of every line: the rows no other row unlocks.
json FirstAchievements() {
    json achievements = json::object();
    for (const auto& [id, row] : DataManager::Achievements())
        if (row.UnlockID == 0) achievements[Key(id)] = {{"ID", id}, {"Point", 0}, {"Clear", false}};
    return achievements;
}


json GrowQuestBonusDays() {
    json days = json::object();
    // Keyed by the bonus day and not by the row id, so rows that share a day share one flag.
    for (const auto& [id, row] : DataManager::GrowQuestSpeicals()) days[Key(row.BonusDay)] = false;
    return days;
}

}  // namespace

bool IsAccountSetUp(const PlayerStore& player) { return player.UserData("TutorialNum").has_value(); }

std::vector<int> StarterDeck() {
    return {FirstAnimal(ClassType::Attacker), FirstAnimal(ClassType::Tanker), FirstAnimal(ClassType::Helper),
            FirstCardSkill(SkillTargetType::Unit, false), FirstCardSkill(SkillTargetType::Ground, true)};
}

// Tests only that the key is there, so a held entry is kept whatever its shape. Anything but an
// object as input starts over from an empty one.
json CompleteGrowQuests(json held) {
    if (!held.is_object()) held = json::object();
    for (const auto& [id, row] : DataManager::GrowQuests())
        if (!held.contains(Key(id))) held[Key(id)] = {{"ID", id}, {"Point", 0}, {"Clear", false}};
    return held;
}

json CompleteShamanPass(json held) {
    if (!held.is_object()) held = json::object();
    // Indexing a missing key creates a null entry, which then fails the object test and is filled
    // in; an entry held in another shape is replaced too.
    for (const auto& [id, row] : DataManager::ShamanPasses())
        if (!held[Key(id)].is_object())
            held[Key(id)] = {{"id", id}, {"progress", 0}, {"isNormalBuy", false}, {"isPassBuy", false}};
    return held;
}

json CompleteInfiniteWaveInfo(json held) {
    if (!held.is_object()) held = json::object();
    for (const auto& [id, row] : DataManager::InfiniteWaves())
        if (!held[Key(id)].is_object()) held[Key(id)] = {{"id", id}, {"isNormalBuy", false}, {"isPayBuy", false}};
    return held;
}

void SetUpNewAccount(PlayerStore& player, SharedRandom& random) {
    const GameSettingProto& settings = DataManager::GameSettings();
    // Must run before "TutorialNum" is written below, because that key is what IsAccountSetUp
    // looks for; written first, it would leave a new wallet unfilled.
    if (!IsAccountSetUp(player)) {
        player.SetCurrency("GO", kStartingGold);
        player.SetCurrency("FC", kStartingFreeGems);
        player.SetCurrency("HE", settings.HeartMaxCount);
        player.SetCurrency("PV", settings.PVPTicketRecharge);
    }

    const std::vector<int> deck = StarterDeck();
    auto text = [&](const char* key, const std::string& value) {
        // Presence decides, not content: a key held with an empty text stays as it is.
        if (!player.UserData(key)) player.SetUserData(key, value);
    };
    // Rolled records are rolled only when missing, so a second call draws nothing.
    auto rolled = [&](const char* key, auto make) {
        if (!player.UserData(key)) player.SetUserData(key, make().dump());
    };
    rolled("SkinID", BasicSkin);
    text("TalismanCount", "0");
    text("TutorialNum", "0");
    text("NewGetCardCount", "0");
    text("AccruePay", "0");
    text("DailyDungeonRemainCount", std::to_string(settings.DailyDungeonPlayCount));
    rolled("CardData", [&] { return StarterCards(deck); });
    rolled("Deck", [&] { return StarterDecks(deck); });
    text("CurrentStageList", "{}");
    text("AccrueGetData", "{}");
    text("CurrentReverseList", "{}");
    text("HiddenStore", "{}");
    text("StageItem", "{}");
    text("AdsTime", "{}");
    rolled("ShamanUpgradeData", [] { return json{{"Heart", 0}, {"Tanker", 0}, {"Attacker", 0}, {"Helper", 0}}; });
    rolled("AchievementData", FirstAchievements);
    rolled("InfiniteWaveRankReward", [] { return json{{"isGet", false}, {"count", 0}}; });
    text("PVPRecord", "{}");
    text("BellItemBuyList", "{}");
    rolled("GrowQuestData", [] { return CompleteGrowQuests(json::object()); });
    rolled("GrowQuestSpecialData", GrowQuestBonusDays);
    // The daily quest and the daily summon draw from the same random, so changing their order
    // changes what each one rolls.
    rolled("DailyQuest", [&] { return RollDailyQuest(random); });
    rolled("ShamanPassInfo", [] { return CompleteShamanPass(json::object()); });
    rolled("InfiniteWaveInfo", [] { return CompleteInfiniteWaveInfo(json::object()); });
    rolled("DailySummon", [&] { return json{{"DailySummon", RollDailySummon(random)}}; });
    rolled("PVPRankReward", [] { return json{{"GemCount", 0}, {"BellCount", 0}}; });

    const std::pair<const char*, int64_t> statistics[] = {
        {"PlayerLevel", 1}, {"PlayerExp", 0},  {"ShamanPass", 0},   {"InfiniteWaveRewardPay", 0},
        {"TrialTripleSpeed", 0}, {"InfiniteWave", 0}, {"TodayInfiniteWaveClearCount", 0},
        {"GrowQuestDay", 1}, {"DailyReward", 0}, {"SpecialDailyReward", 0}, {"PVP", 0}, {"PVPDeck", 0},
    };
    for (const auto& [name, value] : statistics)
        if (!player.Statistic(name)) player.SetStatistic(name, value);
}

}  // namespace server
