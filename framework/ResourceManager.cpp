/*
 * Loads templates and text files and makes copies of templates. LoadPrefab by path gets the
 * template through ResourceLoad, which calls LoadFromResourceFolders when the path is not cached
 * yet, then hands it to the overload that instantiates it.
 */
#include "framework/ResourceManager.h"

#include "engine/Log.h"

void ResourceManager::Awake() { Instance = engine::Ref<ResourceManager>(this); }

void ResourceManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has since taken over Instance
    // stays registered.
    if (Instance.Get() == this) Instance.Reset();
}

std::optional<ResourceManager::Asset> ResourceManager::LoadFromResourceFolders(const std::string& path, bool asTemplate) {
    if (asTemplate) {
        if (!engine::Resources::HasTemplate(path)) return std::nullopt;
        auto t = engine::Resources::Load(path);
        if (!t) return std::nullopt;
        return Asset(std::move(t));
    }
    auto text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    return Asset(std::make_shared<const TextAsset>(TextAsset{std::move(*text)}));
}

engine::GameObjectPtr ResourceManager::LoadPrefab(const std::string& resourcePath, engine::GameObject* parent) {
    auto obj = ResourceLoad<engine::Template>(resourcePath);
    // Also reached for an empty path, or one already cached as a text file.
    if (!obj) {
        engine::Log::Error("ResourceManager: no object template at '" + resourcePath + "'");
        return nullptr;
    }
    return LoadPrefab(obj, parent);
}

engine::GameObjectPtr ResourceManager::LoadPrefab(const std::shared_ptr<const engine::Template>& obj, engine::GameObject* parent) {
    if (!obj) return nullptr;
    auto copy = engine::Instantiate(obj, parent);
    if (!copy) return nullptr;
    auto& t = copy->transform();
    // Replaces whatever placement the copy's root brought from the template; its children are not
    // touched here.
    t.localPosition = {};
    t.localScale = engine::Vector3::One();
    t.localRotation = 0;
    return copy;
}
