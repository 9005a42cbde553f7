// The pause popup's retries (the same battle again) and the versus quit.
#include <memory>

#include "backend/AnalyticsHelper.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleEndRequest.h"
#include "battle/ModeBattleInfos.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/BattleRestart.h"
#include "battle_screens/BattleWindowLinker.h"
#include "battle_screens/PopupPause.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"

namespace {
// False, after the short-hearts popup, when the player holds fewer than `need` hearts.
bool HasHearts(int need) {
    auto* model = UserManager::Instance.Get();
    // Exactly enough hearts passes: a need of 5 accepts 5 and rejects 4. A missing player model
    // counts as too few, even for a need of 0.
    if (model && model->Currency.Heart >= need) return true;
    // The notice is not waited for, so the caller gets its false at once and drops the retry while
    // the notice is still up.
    if (auto* popup = GlobalPopupManager::Instance.Get())
        popup->Open(StringConstants::TITLE_NOTICE, StringConstants::ERR_NOT_ENOUGH_HEART, StringConstants::CONFIRM, true);
    return false;
}

// The unused number gives this the same form as the stage loggers, which receive the stage passed
// after them. Endless runs pass 0.
void LogInfiniteWaveStart(int) { AnalyticsHelper::LogInfiniteWaveStart(); }

}  // namespace

engine::Routine PopupPause::CoRetryStage(std::shared_ptr<BattleInfoBase> info) {
    auto* stage = dynamic_cast<StageBattleInfo*>(info.get());
    // Without its stage data the battle cannot be rebuilt, so the retry ends before anything is
    // sent.
    if (!stage || !stage->StageData) co_return;
    if (!HasHearts(stage->StageData->HeartConsumeCount)) co_return;
    // A new info is made from the stage data instead of reusing the old one, so nothing else held
    // by the old info is carried over.
    auto next = std::make_shared<StageBattleInfo>(*stage->StageData);
    co_await CoStartAgain<RequestBattleStartStage, ResponseBattleStart>(
        RequestBattleStartStage(next->Id, std::nullopt), next, &AnalyticsHelper::LogStageStart, stage->StageData->Stage);
}

engine::Routine PopupPause::CoRetryInfiniteWave(std::shared_ptr<BattleInfoBase> info) {
    auto* endless = dynamic_cast<InfiniteWaveBattleInfo*>(info.get());
    auto next = std::make_shared<InfiniteWaveBattleInfo>();
    // Read through a pointer that may be null: an info of another type still starts a run, only
    // without the trial flag.
    next->IsTrialSpeed = endless && endless->IsTrialSpeed;
    co_await CoStartAgain<RequestBattleStartInfiniteWave, ResponseStartInfiniteWave>(RequestBattleStartInfiniteWave(),
                                                                                    next, &LogInfiniteWaveStart, 0);
}

engine::Routine PopupPause::CoRetryReverse(std::shared_ptr<BattleInfoBase> info) {
    auto* reverse = dynamic_cast<ReverseBattleInfo*>(info.get());
    if (!reverse || !reverse->ReverseData) co_return;
    const StageProto* stage = reverse->ReverseData->StageProto();
    // A reverse battle takes its heart cost from the stage it is based on. If that stage is not
    // found, the cost is 0 and the start is logged with stage 0.
    if (!HasHearts(stage ? stage->HeartConsumeCount : 0)) co_return;
    auto next = std::make_shared<ReverseBattleInfo>(*reverse->ReverseData);
    co_await CoStartAgain<RequestBattleStartReverse, ResponseBattleStart>(
        RequestBattleStartReverse(next->Id, std::nullopt), next, &AnalyticsHelper::LogReverseStart,
        stage ? stage->Stage : 0);
}

engine::Routine PopupPause::CoRetryDailyDungeon(std::shared_ptr<BattleInfoBase> info) {
    auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(info.get());
    if (!dungeon || !dungeon->ProtoData) co_return;
    if (!HasHearts(dungeon->ProtoData->HeartConsumeCount)) co_return;
    auto next = std::make_shared<DailyDungeonBattleInfo>(*dungeon->ProtoData);
    // The null logger means no logging function is handed over for this mode, and the 0 only fills
    // its number argument.
    co_await CoStartAgain<RequestBattleStartDailyDungeon, ResponseBattleStart>(
        RequestBattleStartDailyDungeon(dungeon->ProtoData->ID), next, nullptr, 0);
}

engine::Routine PopupPause::CoQuitPVP(std::shared_ptr<BattleInfoBase> info) {
    auto* versus = dynamic_cast<PVPBattleInfo*>(info.get());
    if (!versus) co_return;
    // A reference into the battle info, valid across the waits below because the routine's own
    // parameter shares ownership of it.
    const EnemyUserData& enemy = versus->EnemyUserData;
    RequestEndPVPBattle request(PVPResultType::Lose, enemy.ID, enemy.Nickname, enemy.SkinName(), enemy.PvPPoint);
    // Re-sent until the server takes it; a refusal by the rules shows its popup and goes to the lobby.
    auto end = std::make_shared<BattleEndResult<ResponseEndPVPBattle>>();
    // The holder is shared with the sending routine, which leaves the reply in it for the lines
    // below.
    co_await CoSendBattleEnd<RequestEndPVPBattle, ResponseEndPVPBattle>(request, true, end);
    // An empty reply means the end was not accepted, so there is nothing to apply or show.
    if (!end->Response) co_return;
    // Applied before the result opens, so the popup shows the player's side after the defeat has
    // been counted.
    co_await end->Response->Apply();
    if (auto* registry = BattleWindowLinker::Instance.Get())
        if (auto* result = registry->PopupPVPResult()) result->OpenPopup(end->Response, PVPResultType::Lose);
}
