// "MainScene", the lobby: the background layer, the lobby canvas with its root panel (the page
// strip with the seven pages from their templates "Prefab/UI/Main/<page class>", the top bar and
// the bottom buttons), the popup registry, the currency flight and the tutorial overlay.
#pragma once

// The lobby's own templates (pages, stand-ins, the tutorial overlay), for the game's start-up.
void RegisterMainSceneTemplates();
// The scene builder the scene manager runs for "MainScene".
void BuildMainScene();
