// The one quest-progress module. Daily quests (user data "DailyQuest"), growth quests
// ("GrowQuestData") and achievements ("AchievementData") move only by what the backend serves,
// never by the client's word:
// - counted quests advance by the events the calls report (hearts spent, clears, chests opened,
//   upgrade steps, merges, mode starts, gold gained, ...); one table maps each event to the quest
//   types it moves;
// - state quests (furthest stage cleared, cards in a deck, card and account levels, shaman
//   upgrades) are judged again from the stored records whenever progress is reported.
// Every function that changes what a quest measures reports through here.
//
//   QuestProgress progress(ctx.Player());
//   progress.Count(ProgressEvent::StageCleared);
//   progress.Count(ProgressEvent::GoldGained, gold);
//   progress.AddTo(reply, {.daily = true, .achievements = true});   // the records the answer carries
#pragma once
#include <cstdint>
#include <optional>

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

// Which records an answer carries besides the ones that changed: those the client writes
// unconditionally on that answer.
struct ProgressRecords {
    bool daily = false;          // "DailyQuest"
    bool growQuests = false;     // "GrowQuest"
    bool achievements = false;   // "Achievement"
};

class QuestProgress {
public:
    explicit QuestProgress(PlayerStore& player) : mPlayer(player) {}

    // Moves every quest the event counts for. Amounts of 0 or less move nothing.
    void Count(ProgressEvent event, int64_t amount = 1, std::optional<ChestType> chest = std::nullopt);
    // Judges the state quests from the stored records (AddTo does it too).
    void JudgeStoredRecords();

    // Judges the state quests, then adds to `reply` every record that changed during this call
    // and those `always` asks for.
    void AddTo(nlohmann::json& reply, ProgressRecords always = {});

    const ProgressRecords& Changed() const { return mChanged; }

private:
    PlayerStore& mPlayer;
    ProgressRecords mChanged;
};

}  // namespace server
