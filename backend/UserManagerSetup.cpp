// Filling the player model from the backend's combined player data, and the wallet refresh.
#include <functional>

#include "backend/DeckSave.h"
#include "backend/SkinChoice.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace {

// Owning either of these items turns triple speed on.
constexpr const char* kTripleSpeedProducts[] = {"com.quarvel.brackmoor.inapp.triplepackage",
                                                "com.vellotrix.brackmoor.inapp.triplepackage"};

void MissingRequired(const std::string& key) {
    engine::Log::Error("User data \"" + key + "\" is missing from the combined player data; its default is used");
}

void Unreadable(const std::string& key, const std::string& text) {
    engine::Log::Error("User data \"" + key + "\" could not be read (\"" + text + "\"); its default is used");
}

// A required JSON key: absent or unreadable gives the field's default.
template <typename T>
void ReadRequiredJson(const CombinedPlayerData& payload, const std::string& key, T& field) {
    // A null pointer means the key is absent, which is told apart from a text that cannot be
    // parsed.
    const std::string* text = payload.FindUserData(key);
    if (!text) {
        MissingRequired(key);
        field = T{};
        return;
    }
    // Parsed into a temporary, so a failed parse cannot leave the field half filled.
    T value{};
    if (engine::JsonTryParse(*text, value)) field = std::move(value);
    else {
        Unreadable(key, *text);
        // The old value is dropped on purpose: after a set-up a required field holds the backend's
        // data or its default, not that of an earlier one.
        field = T{};
    }
}

// An optional JSON key: absent leaves the field as it was; unreadable too, with an error.
template <typename T>
void ReadOptionalJson(const CombinedPlayerData& payload, const std::string& key, T& field) {
    // Absence is normal for these keys, so it is not logged.
    const std::string* text = payload.FindUserData(key);
    if (!text) return;
    T value{};
    if (engine::JsonTryParse(*text, value)) field = std::move(value);
    else engine::Log::Error("User data \"" + key + "\" could not be read (\"" + *text + "\"); it is left as it was");
}

// A required decimal integer; absent or unreadable gives `fallback`.
int ReadRequiredInt(const CombinedPlayerData& payload, const std::string& key, int fallback) {
    const std::string* text = payload.FindUserData(key);
    if (!text) {
        MissingRequired(key);
        return fallback;
    }
    int value = 0;
    if (engine::TryParseInt(*text, value)) return value;
    Unreadable(key, *text);
    return fallback;
}

// Absent and unreadable both give nothing, but just the unreadable text is logged; the caller
// picks the default.
std::optional<int> ReadOptionalInt(const CombinedPlayerData& payload, const std::string& key) {
    const std::string* text = payload.FindUserData(key);
    if (!text) return std::nullopt;
    int value = 0;
    if (engine::TryParseInt(*text, value)) return value;
    engine::Log::Error("User data \"" + key + "\" is not a whole number (\"" + *text + "\")");
    return std::nullopt;
}

}  // namespace

// Can run again on a model already filled. Statistics, user data and wallet are read first,
// because the recharge routines and the deck save at the end start from what was read.
void UserManager::SetupUserData(const CombinedPlayerData& payload) {
    if (payload.DisplayName) Nickname = *payload.DisplayName;
    Inventories = payload.Inventory;
    // Sets the flag when an item matches and otherwise leaves it as it was.
    for (const auto& item : Inventories)
        for (const char* product : kTripleSpeedProducts)
            if (item.ItemId == product) HasTripleSpeed = true;

    ReadStatistics(payload);
    ReadUserData(payload);
    UpdateCurrency(payload);

    // A complete shop record already held stays; the stored copy only fills a missing one.
    bool shopIncomplete = !DailySummon || DailySummon->Cards.empty() || DailySummon->FreeChest.empty();
    if (shopIncomplete) {
        if (const std::string* text = payload.FindUserData("DailySummon")) {
            // Apply writes through Instance rather than this object, so Awake must have run before
            // the set-up.
            SummonData stored;
            if (engine::JsonTryParse(*text, stored)) stored.Apply();
            else engine::Log::Error("User data \"DailySummon\" could not be read");
        }
    }

    // Read into an empty local first: when the key is absent or unreadable, a pending purchase
    // already held stays in place.
    std::optional<ProductTemponaryData> product;
    ReadOptionalJson(payload, "ProductData", product);
    if (product) mProductTemponaryData = product;
    ReadOptionalJson(payload, "PVPRankReward", PVPRankRewardData);
    // Chests the backend still owes (opened with "OpenPackageChest" / "OpenDailyRewardChest"):
    // the backend's count of each id is the one that holds.
    std::optional<std::map<int, int>> owedChests;
    ReadOptionalJson(payload, "PendingChests", owedChests);
    // Counts are set, not added. An answer of 2 for chest 5 and 0 for chest 7 stores 2 for chest 5
    // and removes chest 7; chests it does not name keep their count.
    if (owedChests)
        for (const auto& [chestId, count] : *owedChests) {
            if (count > 0) RemainChests[chestId] = count;
            else RemainChests.erase(chestId);
        }

    // Has to follow UpdateCurrency, since each routine takes its first countdown from Currency and
    // Recharge.
    StartRechargeRoutines();
    // What the backend holds now is what a refused deck save goes back to.
    DeckSave::Of(this)->Accept(Decks, PvPDeckIndex);
}

bool UserManager::SetupUserData(const engine::Json& payload) {
    // Converted into a local first, so a false result leaves the model untouched.
    CombinedPlayerData data;
    if (!CombinedPlayerData::FromJson(payload, data)) return false;
    SetupUserData(data);
    return true;
}

void UserManager::ReadStatistics(const CombinedPlayerData& payload) {
    using Setter = std::function<void(UserManager&, int)>;
    // Built once and shared, so the setters take the model as a parameter instead of capturing
    // this. For the flags, any value but 0 means true.
    static const std::map<std::string, Setter> setters = {
        {"TrialTripleSpeed", [](UserManager& m, int v) { m.TrialTripleSpeed = v != 0; }},
        {"PlayerExp", [](UserManager& m, int v) { m.CurrentExp = v; }},
        {"ShamanPass", [](UserManager& m, int v) { m.HasShamanPass = v != 0; }},
        {"TodayInfiniteWaveClearCount", [](UserManager& m, int v) { m.TodayInfiniteWaveClearCount = v; }},
        {"GrowQuestDay", [](UserManager& m, int v) { m.GrowQuestDay = v; }},
        {"SpecialDailyReward", [](UserManager& m, int v) { m.SpecialDailyReward = v; }},
        {"InfiniteWaveRewardPay", [](UserManager& m, int v) { m.HasInfiniteWavePayReward = v != 0; }},
        {"PlayerLevel", [](UserManager& m, int v) { m.Level = v; }},
        {"InfiniteWave", [](UserManager& m, int v) { m.MaxInfiniteWave = v; }},
        {"PVP", [](UserManager& m, int v) { m.PvPPoint = v; }},
        {"DailyReward", [](UserManager& m, int v) { m.DailyRewardNumber = v; }},
        {"PVPDeck", [](UserManager& m, int v) { m.PvPDeckIndex = v; }},
    };
    // Goes by what the payload holds: a statistic it lacks keeps its present value, and a name
    // without a setter is ignored.
    for (const auto& [name, value] : payload.Statistics)
        if (auto it = setters.find(name); it != setters.end()) it->second(*this, value);
}

// Required keys fall back to their defaults, while most optional ones keep what the model held. A
// new field should use the reader whose behaviour on a missing key suits it.
void UserManager::ReadUserData(const CombinedPlayerData& payload) {
    if (auto v = ReadOptionalInt(payload, "IsBuyDailyPayPackage")) IsBuyDailyPayPackage = *v != 0;
    else IsBuyDailyPayPackage = false;
    // The key's presence is what counts, here and in the next line; even a stored "0" gives true.
    IsFirstFail = payload.FindUserData("IsFirstFail") != nullptr;
    HasNicknameChangeCredit = payload.FindUserData("NicknameChangeCredit") != nullptr;
    ReadRequiredJson(payload, "SkinID", HasSkin);
    // Works on the map just read, so it must stay after that read and before anything picks a skin
    // from HasSkin.
    NormaliseSkinColours(HasSkin);
    TalismanCount = ReadRequiredInt(payload, "TalismanCount", 0);
    TutorialStep = static_cast<::TutorialStep>(ReadRequiredInt(payload, "TutorialNum", 0));
    NewGetCardCount = ReadRequiredInt(payload, "NewGetCardCount", 0);
    // An absent total means 0 and is not logged; unreadable text also gives 0, but with an error.
    if (const std::string* text = payload.FindUserData("AccruePay")) {
        float value = 0;
        if (engine::TryParseFloat(*text, value)) AccruePay = value;
        else {
            Unreadable("AccruePay", *text);
            AccruePay = 0;
        }
    } else {
        AccruePay = 0;
    }
    // Without a usable stored number the count comes from the game settings, so the data tables
    // must be loaded before the set-up.
    DailyDungeonPlayCount =
        ReadOptionalInt(payload, "DailyDungeonRemainCount").value_or(DataManager::GameSettings().DailyDungeonPlayCount);
    // Depends on TutorialStep having been read above; a player still at the first step starts with
    // no refresh time.
    if (TutorialStep == ::TutorialStep::CreateID) RefreshTime = engine::DateTime::MinValue();
    ReadRequiredJson(payload, "CardData", HasCard);
    ReadRequiredJson(payload, "Deck", Decks);
    ReadRequiredJson(payload, "CurrentStageList", mCurrentStageList);
    ReadRequiredJson(payload, "AccrueGetData", AccrueDatas);
    ReadOptionalJson(payload, "CurrentReverseList", mCurrentReverseList);
    ReadOptionalJson(payload, "HiddenStore", HiddenStoreData);
    ReadOptionalJson(payload, "StageItem", StageItems);
    ReadOptionalJson(payload, "AdsTime", AdsTime);
    ReadOptionalJson(payload, "ShamanUpgradeData", ShamanUpgradeData);
    ReadOptionalJson(payload, "AchievementData", Achivements);
    ReadOptionalJson(payload, "InfiniteWaveRankReward", InfiniteWaveRankReward);
    ReadOptionalJson(payload, "PVPRecord", PVPRecordData);
    ReadOptionalJson(payload, "BellItemBuyList", BellItemBuyList);
    ReadOptionalJson(payload, "GrowQuestData", GrowQuests);
    ReadOptionalJson(payload, "GrowQuestSpecialData", GrowQuestSpecialDatas);
    // The field is an optional, so a missing key leaves it empty rather than holding a blank
    // quest.
    ReadRequiredJson(payload, "DailyQuest", DailyQuest);
    ReadRequiredJson(payload, "ShamanPassInfo", ShamanPassData);
    ReadRequiredJson(payload, "InfiniteWaveInfo", InfiniteWaveData);
}

// Used by the full set-up and by the recharge routines. It does not touch the running countdowns;
// its callers restart them afterwards.
void UserManager::UpdateCurrency(const CombinedPlayerData& payload) {
    // Filled from a fresh object, so no amount of the old wallet carries over.
    CurrencyData currency;
    engine::JsonTryGet(engine::Json(payload.VirtualCurrency), currency);
    Currency = currency;

    RechargeData recharge;
    auto find = [&](const char* code) -> std::optional<RechargeTimeRecord> {
        auto it = payload.RechargeTimes.find(code);
        if (it != payload.RechargeTimes.end()) return it->second;
        engine::Log::Error(std::string("The recharge record \"") + code +
                           "\" is missing; that currency does not count down until the next refresh");
        // An empty record makes that currency's recharge loop idle instead of counting from an old
        // time.
        return std::nullopt;
    };
    recharge.Heart = find("HE");
    recharge.PVPTicket = find("PV");
    Recharge = recharge;

    // Sent last, so that listeners reading the model find the new wallet and recharge state.
    EventManager::performNewCommonEvent(GAME_EVENT::MAIN_STORE_EXCLAMATION_CHECK);
}

// Copies the shop into the live model; without one the data is dropped and an error logged.
void UserManager::SummonData::Apply() const {
    if (UserManager* model = UserManager::Instance.Get()) model->DailySummon = summon;
    else engine::Log::Error("The daily shop was not stored: there is no player model");
}

engine::Coroutine UserManager::FetchUserDataFromServer() { return StartCoroutine(CoFetchUserData()); }

engine::Routine UserManager::CoFetchUserData() { co_await engine::NextFrame(); }
