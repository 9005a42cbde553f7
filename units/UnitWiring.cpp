#include "units/UnitWiring.h"

#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/ShamanManager.h"

void WireUnits() {
    ShamanManager::RegisterSceneChangeReset();
    RegisterBattleFigures();
    // The ring under the animal the battle tutorial points at.
    engine::Resources::RegisterTemplate(AnimalManager::TUTORIAL_CIRCLE_PREFAB, [](engine::GameObject& root) {
        auto* ring = root.AddComponent<engine::SpriteRenderer>();
        ring->sprite = AnimalManager::TUTORIAL_CIRCLE;
        ring->size = {1.2f, 0.6f};
    });
}
