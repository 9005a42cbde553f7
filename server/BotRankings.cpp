#include "server/BotRankings.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/StageOpenRule.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/PlayerStore.h"
#include "server/StageRankings.h"
#include "server/Statistics.h"

namespace server {

namespace {

int Draw(int low, int high, std::mt19937_64& random) { return std::uniform_int_distribution<int>(low, high)(random); }

// A share, drawn in [low, high] percent, of a stage number; at least stage 1.
int ShareOf(int stageNum, int low, int high, std::mt19937_64& random) {
    return std::max(1, stageNum * Draw(low, high, random) / 100);
}

}  // namespace

void DrawBotRankings(Database& db, const TitleConfig& config, int64_t now) {
    std::vector<std::pair<int64_t, std::string>> bots;
    {
        auto q = SqliteOf(db).Prepare(
            "SELECT a.id, a.player_id FROM accounts a JOIN user_data u ON u.account_id = a.id AND u.key = 'PvpBot' "
            "ORDER BY a.id");
        while (q.Step()) bots.emplace_back(q.Int(0), q.Text(1));
    }
    std::mt19937_64 random(kBotRankingSeed);
    for (const auto& [id, playerId] : bots) {
        PlayerStore bot(db, config, id, playerId, now);
        const int level = static_cast<int>(std::max<int64_t>(1, bot.Statistic("PlayerLevel").value_or(1)));
        // About five stages a level on Easy, up to the last stage of the table's chapters.
        const int easy = std::clamp(Draw(4 * level, 6 * level, random), 1, StageOpenRule::LAST_CHAPTER_PAST_STAGE);
        const int normal = ShareOf(easy, 30, 60, random);
        const int hard = ShareOf(normal, 30, 60, random);
        const std::pair<StageLevel, int> stages[] = {{StageLevel::Easy, easy}, {StageLevel::Normal, normal},
                                                     {StageLevel::Hard, hard}};
        for (const auto& [difficulty, stageNum] : stages) {
            bot.SetStatistic(StageStatistic(BattleMode::Stage, difficulty), stageNum);
            bot.SetStatistic(StageStatistic(BattleMode::Reverse, difficulty), ShareOf(stageNum, 40, 80, random));
        }
        const int wave = Draw(std::max(1, level / 2), level, random);
        bot.SetStatistic("InfiniteWave", wave);
        SetStatisticBase(db, id, "InfiniteWave", wave);
    }
}

}  // namespace server
