/*
 * Fills the function slots of UnitControls and BattleHooks with lambdas that attach the concrete
 * unit components, so code that calls the slots gets managers, shamans and path finders without
 * naming their classes. WireUnits performs the full set-up and ends with WireBattleUnits, which
 * can also run alone. Wiring the slots only stores the lambdas: they capture nothing, and what
 * they create depends on the game state at the moment of the call.
 */
#include "units/UnitWiring.h"

#include "battle/BattleHooks.h"
#include "battle/BattleInfoBase.h"
#include "battle/SpineManager.h"
#include "battle/UnitControls.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyMonsterManager.h"
#include "units/EnemyShamanController.h"
#include "units/MonsterManager.h"
#include "units/MoveController.h"
#include "units/ShamanController.h"
#include "units/ShamanManager.h"

void WireUnits() {
    ShamanManager::RegisterSceneChangeReset();
    RegisterBattleFigures();
    RegisterUnitTemplates();
    WireBattleUnits();
}

void WireBattleUnits() {
    UnitControls::AddManagers = [] {
        // The pools are objects of their own, created ahead of the holder, so both exist before
        // either manager is attached.
        engine::GameObject::Create(AnimalManager::SUMMON_POOL);
        engine::GameObject::Create(MonsterManager::MONSTER_POOL);
        auto holder = engine::GameObject::Create("UnitManagers");
        // The units' animations and their waits run on the animation service: the scene gets one
        // unless a longer-lived one is there.
        if (!SpineManager::Instance.Get()) holder->AddComponent<SpineManager>();
        holder->AddComponent<MonsterManager>();
        holder->AddComponent<AnimalManager>();
        // The opponent's side stands only in a versus battle.
        auto* game = GameInstanceManager::Instance.Get();
        // Read when the hook runs, not when it is wired, so NextBattleInfo has to describe the
        // coming battle by then. Without a game instance or a battle info the pointer stays null
        // and only the player's managers are added.
        const BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
        if (info && info->Type == StageType::PVP) {
            holder->AddComponent<EnemyMonsterManager>();
            holder->AddComponent<EnemyAnimalManager>();
        }
    };
    UnitControls::AddShaman = [](engine::GameObject& figure) -> ShamanControl* {
        // The side goes on before the controller, so the controller is never attached to a figure
        // whose side is still unset.
        SetFigureSide(figure, engine::FigureSide::Player);
        return figure.AddComponent<ShamanController>();
    };
    UnitControls::AddEnemyShaman = [](engine::GameObject& figure) -> EnemyShamanControl* {
        SetFigureSide(figure, engine::FigureSide::Opponent);
        return figure.AddComponent<EnemyShamanController>();
    };
    BattleHooks::AddPathFinder = [](engine::GameObject& object) -> GridPathFinder* {
        // A finder already on the object is handed back, so asking twice for the same walker does
        // not give it a second MoveController.
        if (auto* finder = object.GetComponent<MoveController>()) return finder;
        return object.AddComponent<MoveController>();
    };
}

void RegisterUnitTemplates() {
    // The ring under the animal the battle tutorial points at.
    engine::Resources::RegisterTemplate(AnimalManager::TUTORIAL_CIRCLE_PREFAB, [](engine::GameObject& root) {
        auto* ring = root.AddComponent<engine::SpriteRenderer>();
        ring->sprite = AnimalManager::TUTORIAL_CIRCLE;
        ring->size = {1.2f, 0.6f};
    });
}
