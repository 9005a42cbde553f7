// What server_bench's figures share: the bodies of the calls they make and the bench's own set-up
// of a player, which the shipped server has no call for.
#pragma once
#include <string>

#include "data/DataManager.h"
#include "engine/Application.h"
#include "server/BattleEndCheck.h"
#include "server/BackendServer.h"
#include "server/CardPool.h"
#include "server/PlayerGrants.h"

// What a stage clear's end claims.
inline nlohmann::json StageClearClaim() { return {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}; }

// A stage clear's end with the battle log the game sends (its form, version and tables).
inline nlohmann::json EndBody() {
    nlohmann::json body = StageClearClaim();
    body["battleLog"] = {{"v", server::kBattleLogFormat},
                         {"app", engine::Application::version},
                         {"tables", DataManager::CurrentSet().Digest},
                         {"scenes", {{{"steps", 3600}, {"in", nlohmann::json::array()}}}}};
    return body;
}

// Every card at level 1 with pieces for every upgrade the bench makes.
inline void HoldEveryCard(server::CloudContext& ctx) {
    nlohmann::json cards = nlohmann::json::object();
    for (int id : server::AllCards()) {
        nlohmann::json record = server::NewCardRecord(id, 1'000'000);
        record["Level"] = 1;
        cards[std::to_string(id)] = record;
    }
    ctx.Player().SetUserData("CardData", cards.dump());
}

// "BenchLoopPlayer": hearts, gems and gold for the loops, and every card back at level 1.
inline void RegisterLoopPlayer(server::BackendServer& backend) {
    backend.RegisterCloudFunction("BenchLoopPlayer", [](server::CloudContext& ctx, const nlohmann::json&) {
        for (const char* code : {"HE", "PC", "GO"}) ctx.Player().SetCurrency(code, 1'000'000'000);
        HoldEveryCard(ctx);
        return server::CloudResult::Nothing();
    });
}
