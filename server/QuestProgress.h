// The one quest-progress module. Daily quests (user data "DailyQuest"), growth quests
// ("GrowQuestData"), achievements ("AchievementData") and the season pass's steps
// ("ShamanPassInfo") move only by what the backend serves, never by the client's word:
// - counted quests advance by the events the calls report (hearts spent, clears, chests opened,
//   upgrade steps, merges, mode starts, gold gained, ...); one table maps each event to the quest
//   types it moves;
// - a pass step's mission is a daily quest type: the events that move that daily type move the
//   current step (the first of the table whose free reward is untaken; later steps wait for it),
//   up to the step's Count;
// - state quests (furthest stage cleared, cards in a deck, card and account levels, shaman
//   upgrades) are judged again from the stored records by the calls that change those records.
// Every function that changes what a quest measures reports through here. The records are read
// once per call and written back by AddTo (or Save) when they changed.
//
//   QuestProgress progress(ctx.Player());
//   progress.Count(ProgressEvent::StageCleared);
//   progress.Count(ProgressEvent::GoldGained, gold);
//   progress.JudgeStoredRecords();                            // the stage records changed
//   progress.AddTo(reply, {.daily = true, .achievements = true});   // the records the answer carries
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/TableEnums.h"
#include "server/PlayerStore.h"

namespace server {

enum class ProgressEvent {
    HeartsSpent,             // amount: hearts
    StageCleared,            // a stage battle won
    ReverseCleared,          // a reverse battle won
    ChestOpened,             // amount: chests; with the chest's type
    AdsChestOpened,          // a pot opened after a rewarded video
    ShopChestOpened,         // a chest bought in the store
    DailyQuestChestOpened,
    CardPiecesGained,        // amount: pieces
    CardUpgraded,            // amount: levels gained
    CardsMerged,             // amount: merges
    AutoCleared,             // amount: sweeps
    InfiniteWaveStarted,
    TodayInfiniteWaveRewardTaken,
    DailyDungeonStarted,
    DailyDungeonCleared,
    PvpPlayed,
    GoldGained,              // amount: gold
    TalismansGained,         // amount: talismans
};

// The three quest records, for the claims that change them beyond counting.
enum class QuestRecord {
    Daily,          // "DailyQuest"
    GrowQuests,     // "GrowQuestData"
    Achievements,   // "AchievementData"
    ShamanPass,     // "ShamanPassInfo", with a record for every step of the table
};

struct GrantOutcome;

// Which records an answer carries besides the ones that changed: those the client writes
// unconditionally on that answer.
struct ProgressRecords {
    bool daily = false;          // "DailyQuest"
    bool growQuests = false;     // "GrowQuest"
    bool achievements = false;   // "Achievement"
    bool pass = false;           // "ShamanPass"
};

class QuestProgress {
public:
    explicit QuestProgress(PlayerStore& player) : mPlayer(player) {}
    QuestProgress(const QuestProgress&) = delete;
    QuestProgress& operator=(const QuestProgress&) = delete;
    ~QuestProgress();

    // Moves every quest the event counts for. Amounts of 0 or less move nothing.
    void Count(ProgressEvent event, int64_t amount = 1, std::optional<ChestType> chest = std::nullopt);
    // Counts what table rewards gave (gold, card pieces) and judges the state quests again when a
    // new skin raised the shaman's hit points. Every function that grants rewards calls it.
    void CountGrant(const GrantOutcome& outcome);
    // Judges the state quests from the stored records; call after changing stage progress, decks,
    // cards, the account level or the shaman's upgrades.
    void JudgeStoredRecords();

    // A record as this call sees it (counted and judged so far), for a claim's checks.
    const nlohmann::json& Read(QuestRecord which);
    // The same record for a claim to change; it is written and answered as changed.
    nlohmann::json& Edit(QuestRecord which);

    // Writes the records that changed, then adds to `reply` each of them and those `always` asks for.
    void AddTo(nlohmann::json& reply, ProgressRecords always = {});
    // Writes the records that changed, for a call that answers none of them.
    void Save();

    const ProgressRecords& Changed() const { return mChanged; }

private:
    nlohmann::json& Daily();
    nlohmann::json& Grow();
    nlohmann::json& Achievements();
    nlohmann::json& Pass();
    void CountPass(std::span<const DailyQuestType> types, int64_t amount);

    PlayerStore& mPlayer;
    std::optional<nlohmann::json> mDaily, mGrow, mAchievements, mPass;   // read on first use
    bool mPassAsStored = false;    // read with a record for every step already
    ProgressRecords mChanged;      // changed during this call
    ProgressRecords mUnsaved;      // counted or edited since the last write
    // Judged again since the last write. Judging repeats on any later call, so a call that judges
    // and then refuses loses nothing; only counts and edits must be saved.
    ProgressRecords mJudged;
};

}  // namespace server
