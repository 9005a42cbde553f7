// The battle log an end call of the game carries ("battleLog"), as the tests of the backend's
// rewards send it: of this client version and these tables, one scene of a minute's steps. The
// backend reads its form, version and tables; a test that is about the log sends its own.
#pragma once
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "engine/Application.h"
#include "server/BattleEndCheck.h"

inline nlohmann::json BattleLogStandIn() {
    return {{"v", server::kBattleLogFormat},
            {"app", engine::Application::version},
            {"tables", DataManager::CurrentSet().Digest},
            {"screen", {720, 1280}},
            {"deck", nlohmann::json::array()},
            {"speed", 1},
            {"auto", false},
            {"notice", true},
            {"sort", false},
            {"scenes", {{{"steps", 3600}, {"in", nlohmann::json::array()}}}}};
}

// The calls that end a battle.
inline bool IsBattleEnd(const std::string& name) {
    static const std::set<std::string> ends = {"EndBattle", "EndReverseBattle", "EndDailyDungeonBattle",
                                               "EndInfiniteWaveBattle", "EndPVPBattle"};
    return ends.count(name) > 0;
}
