// Finds an object by the name scripts and tests give it: "Button_Close" is the first active
// object of that name (scene objects first, then those kept across scenes, depth first in child
// order); "PopupNotice/Button_Close" is the first active "Button_Close" anywhere under the first
// active "PopupNotice" that holds one, so a path tells apart the controls of several windows
// that share a name. Each further part is looked for under the previous one.
//
// Shown: active and under no switched-off canvas (a window hidden by its canvas is not there to
// a player).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {

bool IsShown(const GameObject& object);
// Null when nothing matches; with `shownOnly` only shown objects count.
GameObject* FindNamed(std::string_view path, bool shownOnly);
// Shown objects first; an active but hidden one only when no shown one matches.
GameObject* FindNamedPreferShown(std::string_view path);
// The first active object the path names that `accept` takes (a shown one, one a finger can
// reach); null when none does.
GameObject* FindNamedWhere(std::string_view path, const std::function<bool(const GameObject&)>& accept);
// The object's names from its root down, "MainCanvas/PopupNotice/Window/Button_Close".
std::string FullPath(const GameObject& object);

}  // namespace engine
