// Templates of lobby pages: one canvas-sized rectangle; the lobby scene places each on the page
// strip at its page's distance from the main page (720 reference pixels a page). The store, card-setting and
// season-pass folders register their pages here under "Prefab/UI/Main/<page class>"; the lobby
// scene places every page template under its strip. A stand-in page shows its title on a
// coloured backdrop until its folder builds the real one.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "lobby/MainSwipeType.h"

namespace LobbyPageTemplates {
inline constexpr float PAGE_WIDTH = 720;
inline constexpr float PAGE_HEIGHT = 1280;
}  // namespace LobbyPageTemplates

class MainDialogBase;

// The page's rectangle and its backdrop ("Image_BG") in the page's colour.
void BuildPageRoot(engine::GameObject& root, MainSwipeType page);
// A stand-in page's title on it.
void BuildStandInPage(engine::GameObject& root, const std::string& title);

template <typename T>
void RegisterStandInPage(const std::string& path, std::string title, MainSwipeType page) {
    engine::Resources::RegisterTemplate(path, [title, page](engine::GameObject& root) {
        BuildPageRoot(root, page);
        root.AddComponent<T>();
        BuildStandInPage(root, title);
    });
}
