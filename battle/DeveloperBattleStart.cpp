/*
 * Turns the command line's battle text into a running battle. Parse checks only the form of the
 * text and yields a mode and an id. Once TakeOverTitle finds such a request, CoStartBattle looks
 * the id up in the tables, hands the battle record to the game instance manager, sends the start
 * call and loads the battle scene. The helper routines give their results back through shared
 * pointers, which are read after the await. A refusal met on the way goes through Fail and leaves
 * the scene unloaded.
 */
#include "battle/DeveloperBattleStart.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "backend/EnemyUserData.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBase.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

using engine::Coroutine;
using engine::Routine;

namespace DeveloperBattleStart {
namespace {

// Reports on both stderr and the log, then asks the application to quit. Control comes back to the
// caller, so each routine still has to leave by itself after calling this.
void Fail(const std::string& message, int exitCode) {
    std::fprintf(stderr, "brackmoor: --start-battle: %s\n", message.c_str());
    engine::Log::Error("--start-battle: " + message);
    engine::Application::Quit(exitCode);
}

// Sends one start call and applies its answer; false (the run then ends) when it was refused.
template <typename TReq, typename TRes>
Routine CoSendStart(TReq request, std::shared_ptr<bool> started) {
    auto* network = NetworkManager::Instance.Get();
    if (!network) {
        Fail("no network", 1);
        co_return;
    }
    auto answer = network->template SendRequest<TReq, TRes>(request, true);
    co_await answer;
    // Both are tested because the result is dereferenced below; an answer that succeeded without a
    // body counts as refused.
    if (!answer->IsSucceeded || !answer->Result) {
        Fail("the backend refused " + std::string(TReq::ServerPath), 1);
        co_return;
    }
    // Some answers apply themselves in a routine, others in a plain call; the return type of Apply
    // picks the branch at compile time. A routine is awaited to its end, so `started` turns true
    // only after the answer is fully applied and the scene cannot load on half-applied data.
    if constexpr (std::is_same_v<decltype(answer->Result->Apply()), Coroutine>) {
        Coroutine apply = answer->Result->Apply();
        if (!apply.IsDone()) co_await apply;
    } else {
        answer->Result->Apply();
    }
    *started = true;
}

// The first other player of the versus board around the player, as an opponent record; none when
// the board holds nobody else.
Routine CoFindOpponent(std::shared_ptr<std::optional<EnemyUserData>> opponent) {
    auto* network = NetworkManager::Instance.Get();
    const auto* model = UserManager::Instance.Get();
    // Each early exit here leaves the opponent empty without a message; the caller sees the empty
    // record and reports it.
    if (!network || !model) co_return;
    engine::Json board = {{"StatisticName", "PVP"}, {"MaxResultsCount", 20}};
    auto around = network->SendRequest(ServerRequestType::GetLeaderBoardAroundPlayer, board, true);
    co_await around;
    if (!around->IsSucceeded || !around->Result) co_return;
    const engine::Json& entries = around->Result->value("Leaderboard", engine::Json::array());
    for (const auto& entry : entries) {
        std::string id = entry.value("PlayFabId", std::string());
        // A board around the player can hold the player's own entry, which must not become the
        // opponent. Entries without an id cannot be asked for.
        if (id.empty() || id == model->ID) continue;
        auto data = network->SendRequest<RequestGetEnemyUserData, ResponseGetEnemyUserData>(RequestGetEnemyUserData(id), true);
        co_await data;
        // Only the first usable entry is tried: when its data cannot be fetched the search ends
        // instead of moving to the next one.
        if (!data->IsSucceeded || !data->Result) co_return;
        EnemyUserData enemy;
        enemy.Read(*data->Result);
        // The id, name and points come from the board entry and are set after Read, so they stand
        // over whatever Read put there.
        enemy.ID = id;
        enemy.Nickname = entry.value("DisplayName", std::string());
        enemy.PvPPoint = entry.value("StatValue", 0);
        *opponent = std::move(enemy);
        co_return;
    }
}

}  // namespace

std::optional<DeveloperBattle> Parse(std::string_view text, std::string& error) {
    auto colon = text.find(':');
    // Without a colon the position is npos and substr takes the whole text, so "pvp" is the mode
    // and no id is set. "stage:1001" splits into "stage" and 1001.
    std::string_view mode = text.substr(0, colon);
    std::optional<int> id;
    if (colon != std::string_view::npos) {
        std::string_view digits = text.substr(colon + 1);
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is no digit, so "12x" parses as 12 with the
        // end short of the text and is refused here. An empty id, as in "stage:", and a number too
        // large for an int are refused as well. A negative id passes and is left to the table
        // lookup.
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            error = "'" + std::string(digits) + "' is not a row id";
            return std::nullopt;
        }
        id = value;
    }
    struct Form {
        std::string_view name;
        StageType mode;
        bool needsId;
    };
    static constexpr Form forms[] = {{"stage", StageType::Stage, true},
                                     {"reverse", StageType::Reverse, true},
                                     {"dungeon", StageType::DailyDungeon, true},
                                     {"endless", StageType::InfiniteWave, false},
                                     {"pvp", StageType::PVP, false}};
    for (const auto& form : forms) {
        if (form.name != mode) continue;
        // Refuses both mismatches in one test: "stage" lacks its id, and "pvp:3" has one too many.
        if (form.needsId != id.has_value()) {
            error = form.needsId ? std::string(mode) + " needs a row id (" + std::string(mode) + ":ID)"
                                 : std::string(mode) + " takes no id";
            return std::nullopt;
        }
        // Modes that take no id carry 0, which their branches in CoStartBattle never read.
        return DeveloperBattle{form.mode, id.value_or(0)};
    }
    error = "unknown mode '" + std::string(mode) + "' (stage:ID, reverse:ID, dungeon:ID, endless or pvp)";
    return std::nullopt;
}

bool TakeOverTitle() {
    auto* game = GameInstanceManager::Instance.Get();
    if (!Requested || !game) return false;
    game->StartCoroutine(CoStartBattle(*Requested));
    return true;
}

Routine CoStartBattle(DeveloperBattle battle) {
    auto* game = GameInstanceManager::Instance.Get();
    if (!game) co_return;
    // Stays false unless CoSendStart gets all the way through; it is shared because the helper
    // routine writes it while this one waits.
    auto started = std::make_shared<bool>(false);
    switch (battle.Mode) {
        case StageType::Stage: {
            const StageProto* row = DataManager::AllStages().Find(battle.Id);
            // The row is checked before a record is set or a request sent, so an unknown id never
            // reaches the backend. The reverse and dungeon branches keep the same order.
            if (!row) {
                Fail("no stage row " + std::to_string(battle.Id), 2);
                co_return;
            }
            game->SetBattleInfo(std::make_shared<StageBattleInfo>(*row));
            const RequestBattleStartStage request(battle.Id, std::vector<int>{});
            co_await CoSendStart<RequestBattleStartStage, ResponseBattleStart>(request, started);
            break;
        }
        case StageType::Reverse: {
            const ReverseProto* row = DataManager::AllReverses().Find(battle.Id);
            if (!row) {
                Fail("no reverse row " + std::to_string(battle.Id), 2);
                co_return;
            }
            game->SetBattleInfo(std::make_shared<ReverseBattleInfo>(*row));
            const RequestBattleStartReverse request(battle.Id, std::vector<int>{});
            co_await CoSendStart<RequestBattleStartReverse, ResponseBattleStart>(request, started);
            break;
        }
        case StageType::DailyDungeon: {
            const DailyDungeonProto* row = DataManager::DailyDungeons().Find(battle.Id);
            if (!row) {
                Fail("no daily-dungeon row " + std::to_string(battle.Id), 2);
                co_return;
            }
            game->SetBattleInfo(std::make_shared<DailyDungeonBattleInfo>(*row));
            co_await CoSendStart<RequestBattleStartDailyDungeon, ResponseBattleStart>(
                RequestBattleStartDailyDungeon(battle.Id), started);
            break;
        }
        case StageType::InfiniteWave:
            game->SetBattleInfo(std::make_shared<InfiniteWaveBattleInfo>());
            co_await CoSendStart<RequestBattleStartInfiniteWave, ResponseStartInfiniteWave>(RequestBattleStartInfiniteWave(), started);
            break;
        case StageType::PVP: {
            auto opponent = std::make_shared<std::optional<EnemyUserData>>();
            co_await CoFindOpponent(opponent);
            // The first star reaches the optional inside the shared pointer, so this asks whether
            // an opponent was found; the double star further down takes the opponent itself.
            if (!*opponent) {
                Fail("no opponent on the versus board", 1);
                co_return;
            }
            // An opponent may have no defence deck; the battle record then gets an empty one.
            const std::vector<int>* deck = (*opponent)->DefenceDeck();
            game->SetBattleInfo(std::make_shared<PVPBattleInfo>(**opponent, deck ? *deck : std::vector<int>{}));
            co_await CoSendStart<RequestStartPVPBattle, ResponseStartPVPBattle>(RequestStartPVPBattle(), started);
            break;
        }
        case StageType::None: co_return;
    }
    // CoSendStart has already reported the failure and asked to quit, so nothing is added here.
    if (!*started) co_return;
    game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
}

}  // namespace DeveloperBattleStart
