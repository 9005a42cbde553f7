// The opponent's hero: hit points, hits, motions, the defeat and the victory request.
#include "units/EnemyShamanController.h"

#include <memory>

#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "battle/BattleEndRequest.h"
#include "battle/BattleManager.h"
#include "battle/BattleScreenSeams.h"
#include "battle/EnemyStatusHelper.h"
#include "battle/ModeBattleInfos.h"
#include "battle/TileMapManager.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalManager.h"
#include "units/EnemyAnimalManager.h"
#include "units/MonsterManager.h"
#include "units/UnitScreens.h"
#include "units/UnitTrace.h"

void EnemyShamanController::Awake() {
    Instance = engine::Ref<EnemyShamanController>(this);
    mMaxHp = mCurrentHp = static_cast<float>(EnemyStatusHelper::GetShamanHpStats());
    activeType = BattleActiveType::Idle;
    if (auto* canvas = UnitScreens::Canvas()) {
        mBattleHud = engine::Ref<UnitHud>(canvas->CreateOrGet(nullptr));
        if (auto* hud = mBattleHud.Get()) hud->Setup(*this, canvas->AnimalColor());
    }
    mFigure.Take(*this, &activeType);
}

// The opponent's figure stands on the opponent's board: its rows give its draw order.
void EnemyShamanController::Start() {
    if (auto* map = TileMapManager::Instance.Get()) mFigure.SetupOrder(map->Dic_EnemyTiles());
}

void EnemyShamanController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

// ---- damage -------------------------------------------------------------------------------------

void EnemyShamanController::HitDamage(float damage) {
    auto* battle = BattleManager::Instance.Get();
    // A decided battle (won, or lost already) leaves the opponent as it is.
    if (activeType == BattleActiveType::Dead || (battle && battle->IsDecided())) return;
    if (battle && battle->IsInvincibleShaman()) return;
    switch (mFigure.TakeHit(mCurrentHp, mMaxHp, damage, mBattleHud.Get(), "opponent shaman")) {
        case HeroFigure::HitResult::Spared: return;
        case HeroFigure::HitResult::Fell: OnDead(); break;
        case HeroFigure::HitResult::Standing: break;
    }
    EventManager::performNewCommonEvent(GAME_EVENT::UPDATE_SHAMAN_HP);
}

// ---- motions --------------------------------------------------------------------------------------

void EnemyShamanController::HitAnim() { mFigure.HitAnim(mBattleHud.Get()); }

UnitHud* EnemyShamanController::Hud() const { return mBattleHud.Get(); }

void EnemyShamanController::UpdateAnimation(MainCharacterMotionType type, bool isLoop) { mFigure.UpdateAnimation(type, isLoop); }

void EnemyShamanController::UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop) {
    mFigure.UpdateAnimation(type, nextType, isLoop);
}

void EnemyShamanController::WinBattle() {
    unit_trace::Line([] { return std::string("opponent shaman win"); });
    UpdateAnimation(MainCharacterMotionType::Win, true);
}

// ---- the defeat and the victory request ------------------------------------------------------------

void EnemyShamanController::OnDead() {
    if (mDefeated) return;
    auto* battle = BattleManager::Instance.Get();
    // One outcome per battle: a battle already lost (or drawn) is not won as well.
    if (battle && !battle->DecideBattle()) return;
    mDefeated = true;
    activeType = BattleActiveType::Dead;
    UpdateAnimation(MainCharacterMotionType::Lose, false);
    if (battle) battle->StopAllCoroutines();
    if (auto* monsters = MonsterManager::Instance.Get()) monsters->StopMonsters();
    if (auto* animals = AnimalManager::Instance.Get()) animals->StopAnimals();
    if (auto* opponents = EnemyAnimalManager::Instance.Get()) opponents->StopAnimals();
    unit_trace::Line([] { return std::string("defeat opponent"); });
    if (battle) battle->TraceEnd("Win", 0);
    BattleManager::RaiseFinishBattle();
    StartCoroutine(CoPVPBattleEnd());
}

engine::Routine EnemyShamanController::CoPVPBattleEnd() {
    auto* battle = BattleManager::Instance.Get();
    if (auto* shaman = battle ? battle->Shaman() : nullptr) shaman->WinBattle();
    auto* game = GameInstanceManager::Instance.Get();
    auto pvp = std::dynamic_pointer_cast<PVPBattleInfo>(game ? game->NextBattleInfo : nullptr);
    const EnemyUserData enemy = pvp ? pvp->EnemyUserData : EnemyUserData{};
    // Sent again after transport failures and retryable errors (each after its popup); a refusal
    // the server marks final ends in the lobby after its popup.
    auto end = std::make_shared<BattleEndResult<ResponseEndPVPBattle>>();
    const RequestEndPVPBattle request(PVPResultType::Win, enemy.ID, enemy.Nickname, enemy.SkinName(), enemy.PvPPoint);
    co_await CoSendBattleEnd<RequestEndPVPBattle, ResponseEndPVPBattle>(request, true, end);
    if (!end->Response) co_return;
    co_await end->Response->Apply();
    if (auto* results = BattleScreens::Popups.Get()) results->OpenPVPResult(end->Response, PVPResultType::Win);
}
