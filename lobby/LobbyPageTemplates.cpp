/*
 * Builds what the lobby pages have in common: a root of the canvas size with a coloured backdrop,
 * and the two labels of a page that has no screen yet. RegisterStandInPage runs BuildPageRoot
 * first and BuildStandInPage last, so the labels are added after the backdrop.
 */
#include "lobby/LobbyPageTemplates.h"

#include "engine/RectTransform.h"
#include "framework/TemplateKit.h"

using namespace TemplateKit;

namespace {
// A backdrop per page, so a page change shows.
engine::Color PageColor(MainSwipeType page) {
    switch (page) {
        case MainSwipeType::Store: return {0.30f, 0.22f, 0.14f, 1};
        case MainSwipeType::CardSetting: return {0.16f, 0.26f, 0.30f, 1};
        case MainSwipeType::Main: return {0.16f, 0.28f, 0.18f, 1};
        case MainSwipeType::Challenge: return {0.30f, 0.16f, 0.20f, 1};
        case MainSwipeType::ShamanPass: return {0.24f, 0.18f, 0.32f, 1};
        default: return {0.08f, 0.08f, 0.10f, 1};
    }
}
}  // namespace

// The root gets its rectangle and size before Fill adds the backdrop under it.
void BuildPageRoot(engine::GameObject& root, MainSwipeType page) {
    using namespace LobbyPageTemplates;
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {PAGE_WIDTH, PAGE_HEIGHT};
    Picture(Fill(root, "Image_BG"), PageColor(page));
}

void BuildStandInPage(engine::GameObject& root, const std::string& title) {
    Label(root, "Text_Title", title, 44, {0, 200}, {600, 80});
    Label(root, "Text_Desc", "Not available yet", 28, {0, 100}, {600, 60});
}
