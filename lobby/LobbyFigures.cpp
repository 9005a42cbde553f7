#include "lobby/LobbyFigures.h"

#include "engine/AssetBundles.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "units/ShamanManager.h"

namespace LobbyFigures {

engine::GameObject* CreateOrGetShaman(const std::string& skinName, engine::Vector3 position, engine::Vector3 scale,
                                      engine::GameObject& parent) {
    engine::GameObject* figure = ShamanManager::TakePooled(skinName);
    if (!figure) {
        auto made = engine::GameObject::Create(skinName.empty() ? "Shaman" : skinName, &parent);
        made->AddComponent<engine::RectTransform>()->sizeDelta = {1.0f, 1.4f};
        made->AddComponent<engine::Image>()->color = {0.85f, 0.62f, 0.25f, 1};
        figure = made.get();
    }
    figure->transform().SetParent(&parent, false);
    figure->transform().localPosition = position;
    figure->transform().localScale = scale;
    figure->SetActive(true);
    return figure;
}

void ReturnShaman(engine::GameObject* figure, const std::string& skinName) {
    if (figure) ShamanManager::ReturnToPool(figure, skinName);
}

engine::Routine CoLoadFigure(std::string bundle, std::string name, engine::Ref<engine::GameObject> parent,
                             std::shared_ptr<engine::Ref<engine::GameObject>> made) {
    auto request = engine::AssetBundles::LoadAssetAsync(bundle, name);
    co_await request;
    if (!request->found || !parent) {
        engine::Log::Warning("The figure " + name + " of bundle " + bundle + " could not be loaded; the page shows none");
        co_return;
    }
    // Figure templates in bundles are read by the battle's object loader once it exists; a text
    // asset alone makes no figure.
    engine::Log::Warning("The figure " + name + " of bundle " + bundle + " is not an object template");
}

}  // namespace LobbyFigures
