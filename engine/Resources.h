// Assets shipped with the game: text files under <assets>/Resources/ (asked for by path, with or
// without their extension) and object templates, C++ builders registered by resource path
// ("Prefab/UI/Main/PopupStageStart") that build an object tree with its named controls.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"

namespace engine {

// Adds the components and children of a new template instance to its root.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Template {
public:
    Template(std::string path, TemplateBuilder builder);
    const std::string& Path() const { return mPath; }
    // The root object's name: the path's last part.
    const std::string& Name() const { return mName; }

private:
    friend GameObjectPtr Instantiate(const Template*, GameObject*);
    std::string mPath, mName;
    TemplateBuilder mBuilder;
};

class Resources {
public:
    // Set at start-up; "assets" by default.
    static void SetAssetsFolder(std::string folder);
    static const std::string& AssetsFolder();

    // A text file's contents; nothing when it is missing or the path would leave the folder.
    static std::optional<std::string> LoadText(const std::string& path);
    // The path of an existing file under <assets>/Resources/ (the path with its extension);
    // nothing when it is missing or the path would leave the folder.
    static std::optional<std::string> FindFile(const std::string& path);

    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    // Null, with an error logged, when no template has that path.
    static std::shared_ptr<const Template> Load(const std::string& path);
    static bool HasTemplate(const std::string& path);
    // Every registered template's path, in order (the missing-name check builds each one).
    static std::vector<std::string> TemplatePaths();
    // Forgets a template (tests that need one missing).
    static void RemoveTemplate(const std::string& path);

    // Done on a later frame.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

// A new instance of the template under `parent` (a root of the active scene when null), at local
// position 0 and scale 1. Its components wake once the whole tree is built. Null (with an error
// logged) for a null template.
GameObjectPtr Instantiate(const Template* t, GameObject* parent = nullptr);
inline GameObjectPtr Instantiate(const std::shared_ptr<const Template>& t, GameObject* parent = nullptr) {
    return Instantiate(t.get(), parent);
}

// Completes the operation in the next frame's routine phase.
void CompleteNextFrame(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
