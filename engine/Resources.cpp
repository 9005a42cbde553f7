/*
 * Reads text files below the assets folder's Resources directory and keeps a registry of object
 * templates by path. File lookups pass SafeRelative first and use gAssets as it stands at the
 * call. A template is registered, loaded by path and handed to Instantiate, which runs its builder
 * under an inactive holder and then moves the root to its real parent. Delayed completion runs as
 * an engine routine, so Engine::Current() must be usable by then.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string gAssets = "assets";
// A function-local static is built on first use, so registration works even from another file's
// static initialiser.
std::map<std::string, std::shared_ptr<const Template>>& Templates() {
    static std::map<std::string, std::shared_ptr<const Template>> templates;
    return templates;
}

// Relative, '/'-separated, with no empty, "." or ".." part and no backslash.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return path.back() != '/';
}


// The shared pointer is taken by value, so the coroutine frame keeps the operation alive until it
// completes.
Routine CoComplete(std::shared_ptr<AsyncOperation> operation) {
    co_await NextFrame();
    operation->Complete();
}
}  // namespace

Template::Template(std::string path, TemplateBuilder builder) : mPath(std::move(path)), mBuilder(std::move(builder)) {
    // Reads mPath, since the path parameter has already been moved from.
    auto slash = mPath.rfind('/');
    mName = slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

void Resources::SetAssetsFolder(std::string folder) { gAssets = std::move(folder); }
const std::string& Resources::AssetsFolder() { return gAssets; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!SafeRelative(path)) {
        Log::Error("Resources.LoadText: refused path '" + path + "'");
        return std::nullopt;
    }
    fs::path file = fs::path(gAssets) / "Resources" / path;
    // The error_code overloads report a missing folder through ec instead of throwing; the loop
    // below then finds no match.
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return ReadFile(file);
    // Asked for without its extension: the first file (by name) of that stem.
    fs::path folder = file.parent_path();
    std::string stem = file.filename().string();
    std::vector<fs::path> matches;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().stem().string() == stem) matches.push_back(it->path());
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified, so sorting makes the choice repeatable: "stage" picks
    // stage.csv over stage.json.
    std::sort(matches.begin(), matches.end());
    return ReadFile(matches.front());
}

std::optional<std::string> Resources::FindFile(const std::string& path) {
    if (!SafeRelative(path)) return std::nullopt;
    fs::path file = fs::path(gAssets) / "Resources" / path;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file.string();
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its entry, while holders of the earlier shared pointer
    // keep the old template.
    Templates()[path] = std::make_shared<const Template>(path, std::move(builder));
}

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) > 0; }

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> paths;
    for (const auto& [path, t] : Templates()) paths.push_back(path);
    return paths;
}

void Resources::RemoveTemplate(const std::string& path) { Templates().erase(path); }

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Error("Resources.Load: no template at '" + path + "'");
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    CompleteNextFrame(operation);
    return operation;
}

GameObjectPtr Instantiate(const Template* t, GameObject* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is null");
        return nullptr;
    }
    // Built under an inactive holder, so no component wakes before the tree is whole.
    auto holder = GameObject::Create("(building)");
    holder->SetActive(false);
    auto root = GameObject::Create(t->mName, holder.get());
    if (t->mBuilder) t->mBuilder(*root);
    // Overrides whatever position and scale the builder gave the root.
    root->transform().localPosition = {};
    root->transform().localScale = Vector3::One();
    root->transform().SetParent(parent, false);
    // The root must have left the holder by now, or it would be destroyed along with it.
    Destroy(holder.get());
    return root;
}

void CompleteNextFrame(std::shared_ptr<AsyncOperation> operation) { Engine::Current().StartRoutine(CoComplete(std::move(operation))); }

}  // namespace engine
