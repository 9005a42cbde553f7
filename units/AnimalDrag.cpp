// Dragging a placed animal to another cell of its kind, outside reverse-type battles: a Tanker onto
// the monsters' path, an Attacker or a Helper onto a free side cell. The game runs in slow motion
// while the finger is down; the unit follows the finger cell by cell, red over a cell it may not
// stay on; the release either moves it (BATTLE_MOVE_SUMMON) or puts it back.
//
// One drag at a time. A drag ends early, as an undone move, when the unit dies or the battle
// finishes; the battle speed comes back then too (unless the battle is paused).
#include <algorithm>
#include <memory>

#include "backend/UserManager.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleHooks.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/Camera.h"
#include "engine/Rounding.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/UnitTrace.h"

namespace {
bool Contains(const std::vector<engine::Vector3Int>& cells, engine::Vector3Int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}
}  // namespace

void AnimalController::OnPointerDown(const engine::PointerEvent& event) {
    BattleControllerBase::OnPointerDown(event);
    if (IsReverse() || mActiveType == BattleActiveType::Dead) return;
    auto* manager = AnimalManager::Instance.Get();
    if (!manager || !manager->BeginDrag(this)) return;  // another animal is being dragged
    BattleInputLog::Took(BattleAction::DragStart);
    mIsMoving = true;

    // Copies: the manager's own cell list serves every caller.
    engine::Vector3Int own = ExtensionComponents::ChangeVector3Int(transform().Position());
    mList_AlivePos = manager->GetAliveAnimalPos();
    if (auto it = std::find(mList_AlivePos.begin(), mList_AlivePos.end(), own); it != mList_AlivePos.end())
        mList_AlivePos.erase(it);
    if (auto* shaman = BattleRosters::PlayerShaman())
        mList_AlivePos.push_back(ExtensionComponents::ChangeVector3Int(shaman->Position()));
    mList_ContionalPos.clear();
    if (auto* map = TileMapManager::Instance.Get()) {
        // A built cell whose summon is still arriving is taken too.
        for (engine::Vector3Int built : map->Hash_SetCreatePos())
            if (built != own && !Contains(mList_AlivePos, built)) mList_AlivePos.push_back(built);
        mList_ContionalPos = mProtoData.ClassType == ClassType::Tanker ? map->List_Way() : map->List_SideCreateArea();
    }
    engine::Time::SetTimeScale(DataManager::GameSettings().SlowSpeed);
}

void AnimalController::OnDrag(const engine::PointerEvent& event) {
    if (IsReverse() || !mIsMoving || mActiveType == BattleActiveType::Dead) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    BattleInputLog::Took(BattleAction::DragOver);
    engine::Vector3 point = camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    engine::Vector3Int cell{static_cast<int>(engine::RoundToEven(point.x)), static_cast<int>(engine::RoundToEven(point.y)), 0};
    transform().localPosition = {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
    bool refused = Contains(mList_AlivePos, cell) || !Contains(mList_ContionalPos, cell) ||
                   transform().localPosition == mDefaultPos;
    SetSkeletonColor(refused ? engine::Color{1, 0, 0, 1} : engine::Color::White());
}

void AnimalController::OnPointerUp(const engine::PointerEvent& event) {
    if (mActiveType == BattleActiveType::Dead) return;
    bool dragging = mIsMoving;
    if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
    BattleControllerBase::OnPointerUp(event);
    if (IsReverse() || !dragging || !mIsMoving) return;
    BattleInputLog::Took(BattleAction::Drop);
    EndDrag();
}

void AnimalController::EndDrag() {
    SetSkeletonColor(engine::Color::White());
    mIsMoving = false;
    if (auto* manager = AnimalManager::Instance.Get()) manager->EndDrag(this);
    engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(transform().Position());
    bool accepted = !Contains(mList_AlivePos, cell) && Contains(mList_ContionalPos, cell) &&
                    transform().localPosition != mDefaultPos;
    auto* user = UserManager::Instance.Get();
    if (accepted && user && user->TutorialStep == TutorialStep::CreateID) {
        auto* battle = BattleManager::Instance.Get();
        accepted = transform().localPosition == engine::Vector3{0, -1, 0} || (battle && battle->IsMoveSummon());
    }
    if (!accepted) {
        transform().localPosition = mDefaultPos;
        return;
    }
    auto info = std::make_shared<MoveInfo>();
    info->BeforePos = ExtensionComponents::ChangeVector3Int(mDefaultPos);
    info->AfterPos = cell;
    info->Controller = engine::Ref<BattleUnit>(this);
    unit_trace::Line([&] {
        return "move " + std::to_string(mProtoData.ID) + "#" + std::to_string(mSerial) + " " +
               unit_trace::Cell(info->BeforePos) + "->" + unit_trace::Cell(cell);
    });
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_MOVE_SUMMON, info);
    if (auto* manager = AnimalManager::Instance.Get()) manager->SetupOrderLayer();
    mDefaultPos = transform().localPosition;
}

void AnimalController::CancelDrag() {
    if (!mIsMoving) return;
    mIsMoving = false;
    SetSkeletonColor(engine::Color::White());
    transform().localPosition = mDefaultPos;
    if (auto* manager = AnimalManager::Instance.Get()) manager->EndDrag(this);
    RestoreBattleSpeed();
}

void AnimalController::RestoreBattleSpeed() {
    if (BattleHooks::PausePopupShowing()) return;  // the pause keeps the battle stopped
    auto* battle = BattleManager::Instance.Get();
    if (battle && battle->IsPlayBattle() && !battle->IsDecided())
        battle->SetupQuickly();
    else
        engine::Time::SetTimeScale(1);  // a finished battle runs at normal speed
}
