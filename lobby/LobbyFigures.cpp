/*
 * Supplies the lobby with figures in two ways: shaman figures are borrowed from ShamanManager and
 * handed back to it, while other figures are loaded from a bundle and instantiated under the page
 * that asked.
 */
#include "lobby/LobbyFigures.h"

#include "engine/BundleTemplates.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "units/ShamanManager.h"

namespace LobbyFigures {

engine::GameObject* CreateOrGetShaman(const std::string& skinName, engine::Vector3 position, engine::Vector3 scale,
                                      engine::GameObject& parent) {
    return ShamanManager::CreateOrGetShaman(skinName, position, scale, &parent, Layer::Default);
}

void ReturnShaman(engine::GameObject* figure, const std::string& skinName) {
    if (figure) ShamanManager::ReturnToPool(figure, skinName);
}

// The arguments are taken by value because the routine outlives the call that started it. The
// result goes through the shared `made`, which is written only on success, so the caller's
// reference stays as it was after a failure.
engine::Routine CoLoadFigure(std::string bundle, std::string name, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::Ref<engine::GameObject>> made) {
    auto request = engine::BundleTemplates::LoadAsync(bundle, name);
    co_await request;
    // The parent is tested after the wait, since the page can go away while the bundle loads.
    if (!request->asset || !parent) {
        engine::Log::Warning("The figure " + name + " of bundle " + bundle + " could not be made; the page shows none");
        co_return;
    }
    auto figure = engine::Instantiate(request->asset, parent.Get());
    if (!figure) co_return;
    // The bundle's figures carry no unit controller (the battle adds one when it summons), so
    // the figure is decoration as made.
    if (auto* skeleton = figure->GetComponentInChildren<engine::Skeleton>(true)) skeleton->SetAnimation(0, "idle", true);
    *made = engine::Ref<engine::GameObject>(figure.get());
}

}  // namespace LobbyFigures
