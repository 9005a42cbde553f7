/*
 * Keeps a player's quest records during one backend call: each is parsed on first use, changed in
 * memory by counting, judging or a claim's edit, and written back by Save. Flags steer this:
 * `mChanged` lasts for the whole call and decides what the reply carries, while `mUnsaved` and
 * `mJudged` say what still has to be written and are cleared by Save. A call that has counted or
 * edited must therefore end with AddTo or Save; otherwise the destructor logs an error. The
 * destructor also hands records that match storage back to the player store.
 */
#include "server/QuestProgress.h"

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/QuestStates.h"

namespace server {

using nlohmann::json;

namespace {

// What each served event counts for. An event with a chest type counts only for chests of
// that type; the same event also matches its rows without a type.
struct Route {
    ProgressEvent event;
    std::optional<ChestType> chest;
    std::optional<DailyQuestType> daily;
    std::optional<GrowQuestType> grow;
    std::optional<AchievementType> achievement;
};

using E = ProgressEvent;
using D = DailyQuestType;
using G = GrowQuestType;
using A = AchievementType;
// An event can match several rows: an opened Bronze chest moves D::OpenChest through the row
// without a type and A::OpenBronzePot through its own, while one reported without a type moves
// only D::OpenChest.
const Route kRoutes[] = {
    {E::HeartsSpent, {}, D::UseHeart, {}, {}},
    {E::StageCleared, {}, D::StageClear, {}, {}},
    {E::ReverseCleared, {}, D::ReverseClear, {}, {}},
    {E::ChestOpened, {}, D::OpenChest, {}, {}},
    {E::ChestOpened, ChestType::Wood, {}, {}, A::OpenWoodPot},
    {E::ChestOpened, ChestType::Bronze, {}, {}, A::OpenBronzePot},
    {E::ChestOpened, ChestType::Silver, {}, {}, A::OpenSilverPot},
    {E::ChestOpened, ChestType::Gold, {}, {}, A::OpenGoldPot},
    {E::AdsChestOpened, {}, D::FreeSummon, G::Open_Ads_Chest, {}},
    {E::ShopChestOpened, {}, {}, G::Open_Shop_Chest, {}},
    {E::DailyQuestChestOpened, {}, {}, G::DailyQuestChest, {}},
    {E::CardPiecesGained, {}, D::GetCard, {}, {}},
    {E::CardUpgraded, {}, D::Upgrade, {}, {}},
    {E::CardsMerged, {}, D::Synthesis, G::Synthesis, {}},
    {E::AutoCleared, {}, D::StageAutoClear, G::AutoClear, A::AutoClear},
    {E::InfiniteWaveStarted, {}, D::PlayInfiniteWave, {}, A::InfiniteWaveTry},
    {E::TodayInfiniteWaveRewardTaken, {}, {}, G::InfiniteWaveTodayReward, {}},
    {E::DailyDungeonStarted, {}, {}, {}, A::DailyDungeonTry},
    {E::DailyDungeonCleared, {}, {}, G::DailyDungeonClear, {}},
    {E::PvpPlayed, {}, {}, G::PVP_Play, {}},
    {E::GoldGained, {}, {}, {}, A::GetGold},
    {E::TalismansGained, {}, {}, {}, A::GetTalisman},
};

template <typename T>
bool Has(std::span<const T> list, T value) {
    for (const T& v : list)
        if (v == value) return true;
    return false;
}

// The quest types one event moves, gathered on the stack: counting runs on most calls.
template <typename T>
struct Types {
    // One slot per route is enough, as a route adds at most one value to each list, so Add needs
    // no bounds check.
    std::array<T, std::size(kRoutes)> items{};
    size_t size = 0;
    void Add(T value) { items[size++] = value; }
    bool empty() const { return size == 0; }
    operator std::span<const T>() const { return {items.data(), size}; }
};

// Sets a record's "Point" when it differs; true when it changed.
bool SetPoint(json& record, const char* member, int64_t point) {
    // A missing member reads as 0, so judging 0 leaves such a record unchanged.
    if (record.value(member, int64_t{0}) == point) return false;
    record[member] = point;
    return true;
}

}  // namespace

QuestProgress::~QuestProgress() {
    // A call given up by an exception (a refusal, a transaction lost to another) keeps nothing, so
    // unsaved counts are no fault then.
    const bool unsaved = mUnsaved.daily || mUnsaved.growQuests || mUnsaved.achievements || mUnsaved.pass;
    if (unsaved && std::uncaught_exceptions() == 0)
        engine::Log::Error("Quest progress of player " + mPlayer.PlayerId() + " was counted but never saved");
    // Records that are what storage holds go back parsed, for the next call of the player. The
    // pass is completed with the table's steps on reading: it is what storage holds when it lacked
    // none, or once written.
    if (mDaily && !mUnsaved.daily) mPlayer.RestoreUserDataJson("DailyQuest", std::move(*mDaily));
    // A record judged but not yet written differs from storage, so handing it back would let a
    // later call take unsaved points for stored ones.
    if (mGrow && !mUnsaved.growQuests && !mJudged.growQuests)
        mPlayer.RestoreUserDataJson("GrowQuestData", std::move(*mGrow));
    if (mAchievements && !mUnsaved.achievements && !mJudged.achievements)
        mPlayer.RestoreUserDataJson("AchievementData", std::move(*mAchievements));
    if (mPass && (mPassAsStored || mChanged.pass) && !mUnsaved.pass)
        mPlayer.RestoreUserDataJson("ShamanPassInfo", std::move(*mPass));
}

// Like the three readers below, parses the record once and then returns the same object, so
// counts, edits and checks within a call build on each other.
json& QuestProgress::Daily() {
    if (!mDaily) mDaily = UserDataJson(mPlayer, "DailyQuest");
    return *mDaily;
}
json& QuestProgress::Grow() {
    if (!mGrow) mGrow = UserDataJson(mPlayer, "GrowQuestData");
    return *mGrow;
}
json& QuestProgress::Achievements() {
    if (!mAchievements) mAchievements = UserDataJson(mPlayer, "AchievementData");
    return *mAchievements;
}
json& QuestProgress::Pass() {
    if (!mPass) {
        json held = UserDataJson(mPlayer, "ShamanPassInfo");
        mPassAsStored = held.is_object();
        // One table step without an object in the stored record is enough to need completion: with
        // steps 1 to 3 in the table and only 1 and 2 stored, the record is completed and doesn't
        // count as stored.
        for (const auto& [id, row] : DataManager::ShamanPasses()) {
            if (!mPassAsStored) break;
            const auto it = held.find(std::to_string(id));
            mPassAsStored = it != held.end() && it->is_object();
        }
        mPass = mPassAsStored ? std::move(held) : CompleteShamanPass(std::move(held));
    }
    return *mPass;
}

// Steps are done in order: only the current step counts, and once its target is reached the
// next one waits until the current step's free reward is taken. Stored steps of rows the table no
// longer has (an earlier season's) are never current.
void QuestProgress::CountPass(std::span<const DailyQuestType> types, int64_t amount) {
    json& record = Pass();
    for (const auto& [id, row] : DataManager::ShamanPasses()) {
        // Relies on Pass for an object at each id: operator[] would otherwise insert null, on
        // which value() throws.
        json& step = record[std::to_string(id)];
        if (step.value("isNormalBuy", false)) continue;
        if (!Has(types, row.QuestType)) return;
        const int64_t progress = step.value("progress", int64_t{0});
        // Capped at the step's target, and the excess isn't carried over: Count 5, progress 3 and
        // amount 4 give 5, and the next event leaves by the check below without marking the pass
        // changed.
        const int64_t counted = std::min<int64_t>(row.Count, progress + amount);
        if (counted <= progress) return;
        step["progress"] = counted;
        mChanged.pass = mUnsaved.pass = true;
        return;
    }
}

void QuestProgress::Count(ProgressEvent event, int64_t amount, std::optional<ChestType> chest) {
    if (amount <= 0) return;
    Types<DailyQuestType> daily;
    Types<GrowQuestType> grow;
    Types<AchievementType> achievements;
    for (const Route& route : kRoutes) {
        if (route.event != event || (route.chest && route.chest != chest)) continue;
        if (route.daily) daily.Add(*route.daily);
        if (route.grow) grow.Add(*route.grow);
        if (route.achievement) achievements.Add(*route.achievement);
    }

    if (!daily.empty()) {
        // The pass shares the daily types but has its own record, so it can move even when today's
        // list has no matching quest.
        CountPass(daily, amount);
        json& quest = Daily();
        if (quest.is_object() && quest.contains("info") && quest["info"].is_array())
            for (json& slot : quest["info"]) {
                if (!slot.is_object()) continue;
                const DailyQuestProto* row = DataManager::DailyQuests().Find(slot.value("questId", -1));
                if (!row || !Has<DailyQuestType>(daily, row->QuestType)) continue;
                // Points may run past the row's target, unlike a pass step's progress; two slots
                // matching the same event both gain the full amount.
                slot["point"] = slot.value("point", int64_t{0}) + amount;
                mChanged.daily = mUnsaved.daily = true;
            }
    }

    if (!grow.empty()) {
        json& quests = Grow();
        // Counted events skip quests of days the player hasn't reached, so what is done on day 2
        // adds nothing to a quest of day 3. Without the statistic the player is on day 1.
        const int64_t day = mPlayer.Statistic("GrowQuestDay").value_or(1);
        if (quests.is_object())
            for (auto& [key, record] : quests.items()) {
                if (!record.is_object() || record.value("Clear", false)) continue;
                const GrowQuestProto* row = DataManager::GrowQuests().Find(record.value("ID", 0));
                if (!row || row->Day > day || !Has<GrowQuestType>(grow, row->QuestType)) continue;
                record["Point"] = record.value("Point", int64_t{0}) + amount;
                mChanged.growQuests = mUnsaved.growQuests = true;
            }
    }

    if (!achievements.empty()) {
        json& held = Achievements();
        if (held.is_object())
            for (auto& [key, record] : held.items()) {
                // Records with Clear set are left alone and keep their last Point.
                if (!record.is_object() || record.value("Clear", false)) continue;
                const AchievementProto* row = DataManager::Achievements().Find(record.value("ID", 0));
                if (!row || !Has<AchievementType>(achievements, row->AchievementType)) continue;
                record["Point"] = record.value("Point", int64_t{0}) + amount;
                mChanged.achievements = mUnsaved.achievements = true;
            }
    }
}

// Zero gold and zero pieces fall out in Count. Judging reads the skins through the player store,
// so new skins must be stored there before this is called.
void QuestProgress::CountGrant(const GrantOutcome& outcome) {
    Count(ProgressEvent::GoldGained, outcome.getGold);
    int64_t pieces = 0;
    for (const auto& [card, count] : outcome.getCards) pieces += count;
    Count(ProgressEvent::CardPiecesGained, pieces);
    if (outcome.newSkins > 0) JudgeStoredRecords();
}

const json& QuestProgress::Read(QuestRecord which) {
    switch (which) {
        case QuestRecord::Daily: return Daily();
        case QuestRecord::GrowQuests: return Grow();
        case QuestRecord::ShamanPass: return Pass();
        case QuestRecord::Achievements: break;
    }
    return Achievements();
}

// Marks the record before the caller has touched it, so a claim that turns out to change nothing
// still writes and answers it; mere checks belong in Read.
json& QuestProgress::Edit(QuestRecord which) {
    switch (which) {
        case QuestRecord::Daily: mChanged.daily = mUnsaved.daily = true; return Daily();
        case QuestRecord::GrowQuests: mChanged.growQuests = mUnsaved.growQuests = true; return Grow();
        case QuestRecord::ShamanPass: mChanged.pass = mUnsaved.pass = true; return Pass();
        case QuestRecord::Achievements: break;
    }
    mChanged.achievements = mUnsaved.achievements = true;
    return Achievements();
}

void QuestProgress::JudgeStoredRecords() {
    // One snapshot serves both records, so growth quests and achievements are judged from the same
    // state.
    const PlayerStandings standings = PlayerStandings::Read(mPlayer);
    json& quests = Grow();
    if (quests.is_object())
        for (auto& [key, record] : quests.items()) {
            if (!record.is_object() || record.value("Clear", false)) continue;
            const GrowQuestProto* row = DataManager::GrowQuests().Find(record.value("ID", 0));
            if (!row) continue;
            // StateValue gives no value for counted types, so their points survive. Unlike
            // counting, this ignores the quest's day, and it can lower a point: a UseCardInDeck
            // record falls from 1 to 0 once the card has left the decks.
            if (auto value = StateValue(standings, row->QuestType, row->Count); value && SetPoint(record, "Point", *value))
                mChanged.growQuests = mJudged.growQuests = true;
        }
    json& held = Achievements();
    if (held.is_object())
        for (auto& [key, record] : held.items()) {
            if (!record.is_object() || record.value("Clear", false)) continue;
            const AchievementProto* row = DataManager::Achievements().Find(record.value("ID", 0));
            if (!row) continue;
            if (auto value = StateValue(standings, row->AchievementType); value && SetPoint(record, "Point", *value))
                mChanged.achievements = mJudged.achievements = true;
        }
}

// A set flag means the optional is filled, since counting, judging and Edit load the record along
// with marking it. `mChanged` stays set, so an AddTo after a Save still answers the record.
void QuestProgress::Save() {
    if (mUnsaved.daily) mPlayer.SetUserData("DailyQuest", mDaily->dump());
    if (mUnsaved.growQuests || mJudged.growQuests) mPlayer.SetUserData("GrowQuestData", mGrow->dump());
    if (mUnsaved.achievements || mJudged.achievements) mPlayer.SetUserData("AchievementData", mAchievements->dump());
    if (mUnsaved.pass) mPlayer.SetUserData("ShamanPassInfo", mPass->dump());
    mUnsaved = {};
    mJudged = {};
}

void QuestProgress::AddTo(json& reply, ProgressRecords always) {
    Save();
    if (always.daily || mChanged.daily) reply["DailyQuest"] = Daily();
    if (always.growQuests || mChanged.growQuests) reply["GrowQuest"] = Grow();
    if (always.achievements || mChanged.achievements) reply["Achievement"] = Achievements();
    // `always` can load a record nothing has touched yet; a pass completed on that reading is
    // answered in full but not written.
    if (always.pass || mChanged.pass) reply["ShamanPass"] = Pass();
}

}  // namespace server
