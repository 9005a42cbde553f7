/*
 * Gives the accounts that carry "PvpBot" user data rankings that fit their level. The figures form
 * a chain: Easy from the level, Normal from Easy, Hard from Normal, and each reverse figure from
 * the stage figure of its difficulty. One generator with a fixed seed serves all accounts in turn,
 * so the same accounts and levels in the same order draw the same figures again.
 */
#include "server/BotRankings.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/StageOpenRule.h"
#include "server/AccountStorage.h"
#include "server/Database.h"
#include "server/PlayerStore.h"
#include "server/StageRankings.h"
#include "server/Statistics.h"

namespace server {

namespace {

int Draw(int low, int high, std::mt19937_64& random) { return std::uniform_int_distribution<int>(low, high)(random); }

// A share, drawn in [low, high] percent, of a stage number; at least stage 1.
int ShareOf(int stageNum, int low, int high, std::mt19937_64& random) {
    // Multiplied before dividing, so whole-number division does not lose the share: 7 at 30
    // percent gives 2. A stage 1 at 60 percent gives 0, raised to 1.
    return std::max(1, stageNum * Draw(low, high, random) / 100);
}

}  // namespace

void DrawBotRankings(Database& db, const TitleConfig& config, int64_t now) {
    const std::string_view key[] = {"PvpBot"};
    // An added, removed or moved draw shifts the figures drawn after it, for later accounts too.
    std::mt19937_64 random(kBotRankingSeed);
    for (const Account& account : db.AccountRows().WithUserData(key)) {
        const int64_t id = account.id;
        PlayerStore bot(db, config, id, account.playerId, now);
        const int level = static_cast<int>(std::max<int64_t>(1, bot.Statistic("PlayerLevel").value_or(1)));
        // About five stages a level on Easy, up to the last stage of the table's chapters.
        const int easy = std::clamp(Draw(4 * level, 6 * level, random), 1, StageOpenRule::LAST_CHAPTER_PAST_STAGE);
        // An Easy stage of 50 gives Normal 15 to 30; a Normal of 20 gives Hard 6 to 12.
        const int normal = ShareOf(easy, 30, 60, random);
        const int hard = ShareOf(normal, 30, 60, random);
        const std::pair<StageLevel, int> stages[] = {{StageLevel::Easy, easy}, {StageLevel::Normal, normal},
                                                     {StageLevel::Hard, hard}};
        for (const auto& [difficulty, stageNum] : stages) {
            bot.SetStatistic(StageStatistic(BattleMode::Stage, difficulty), stageNum);
            bot.SetStatistic(StageStatistic(BattleMode::Reverse, difficulty), ShareOf(stageNum, 40, 80, random));
        }
        // The lower bound is held at 1 so that level 1 draws from 1 to 1; level 9 draws from 4 to
        // 9.
        const int wave = Draw(std::max(1, level / 2), level, random);
        bot.SetStatistic("InfiniteWave", wave);
        SetStatisticBase(db, id, "InfiniteWave", wave);
    }
}

}  // namespace server
