// The scene registries' one way of making a window: from its template on first use, under the
// registry's object, filling it (local scale 1, anchored at the centre, no size delta) and kept
// for the rest of the scene. The lobby's MainWindowLinker and the battle's BattleWindowLinker
// both hand out their windows through it.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

// The window kept in `variable`, made from the template at `folder` + `path` when it holds none.
// Null, with an error naming `registry` and the template, when there is no template or it lacks
// the window's component.
template <typename T>
T* LoadLinkedWindow(const char* registry, engine::GameObject& parent, const std::string& folder,
                    const std::string& path, engine::Ref<T>& variable) {
    if (auto* kept = variable.Get()) return kept;
    std::string full = folder + path;
    auto made = engine::Instantiate(engine::Resources::Load(full));
    if (!made) {
        engine::Log::Error(std::string(registry) + ": no window template " + full);
        return nullptr;
    }
    T* component = made->template GetComponent<T>();
    if (!component) {
        engine::Log::Error(std::string(registry) + ": the template " + full + " has no component of its window");
        engine::Destroy(made.get());
        return nullptr;
    }
    variable = engine::Ref<T>(component);
    if (auto* rect = made->template GetComponent<engine::RectTransform>()) {
        made->transform().SetParent(&parent, false);
        made->transform().localScale = engine::Vector3::One();
        rect->SetAnchoredPosition({0, 0});
        rect->sizeDelta = {0, 0};
    }
    return component;
}
