/*
 * Looks objects up by a slash-separated path of names, walking the current world's trees depth
 * first, scene roots before persistent ones. The path is split once, and the search carries the
 * index of the wanted part down the tree, so a match on one part starts the search for the next
 * among its descendants. The finders differ in the filters they hand to that one search. The parts
 * are views into the caller's path, so its text must last through the call.
 */
#include "engine/ObjectPath.h"

#include <vector>

#include "engine/Canvas.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Search {
    std::vector<std::string_view> parts;
    bool shownOnly = false;
    const std::function<bool(const GameObject&)>* accept = nullptr;  // asked of the last part

    bool Counts(const GameObject& o) const {
        if (o.IsDestroyed() || !o.ActiveSelf()) return false;
        if (!shownOnly) return true;
        for (auto* canvas : o.GetComponents<Canvas>())
            if (!canvas->Enabled()) return false;
        return true;
    }

    // Part `index` anywhere under the objects of `list`; a hidden or inactive object hides
    // everything under it.
    GameObject* Under(const std::vector<GameObjectPtr>& list, std::size_t index) const {
        for (auto& o : list) {
            if (!Counts(*o)) continue;
            if (o->Name() == parts[index]) {
                if (index + 1 == parts.size()) {
                    if (!accept || (*accept)(*o)) return o.get();
                } else if (auto* found = Under(o->Children(), index + 1)) {
                    return found;
                }
            }
            // Reached when the name differs or the match came to nothing, so when `accept` refuses
            // one "A", an "A" nested inside it can still be found.
            if (auto* found = Under(o->Children(), index)) return found;
        }
        return nullptr;
    }
};

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        auto slash = path.find('/');
        // Empty parts are dropped, so "/A//B/" gives just A and B.
        if (auto part = path.substr(0, slash); !part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return parts;
}

GameObject* Find(const Search& search) {
    // A path such as "/" leaves no parts, and Under would then index past the end of the vector.
    if (search.parts.empty()) return nullptr;
    auto& world = World::Current();
    if (auto* o = search.Under(world.sceneRoots, 0)) return o;
    return search.Under(world.persistentRoots, 0);
}

}  // namespace

bool IsShown(const GameObject& object) {
    // Walks upward, since one inactive ancestor or disabled canvas is enough to hide the object.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (o->IsDestroyed() || !o->ActiveSelf()) return false;
        for (auto* canvas : o->GetComponents<Canvas>())
            if (!canvas->Enabled()) return false;
    }
    return true;
}

GameObject* FindNamed(std::string_view path, bool shownOnly) { return Find(Search{Split(path), shownOnly}); }

GameObject* FindNamedWhere(std::string_view path, const std::function<bool(const GameObject&)>& accept) {
    return Find(Search{Split(path), true, &accept});
}

std::string FullPath(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

GameObject* FindNamedPreferShown(std::string_view path) {
    if (auto* o = FindNamed(path, true)) return o;
    return FindNamed(path, false);
}

}  // namespace engine
