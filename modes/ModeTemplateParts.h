// Pieces the mode windows' templates share: a popup with a title, a dimmed background and a
// close button that both close it, and a tab bar of labelled toggles.
#pragma once
#include <initializer_list>

#include "backend/PopupTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "widgets/TabGroup.h"

namespace ModeTemplateParts {

// The popup root on `root` with its window of `size`, named "Window" (returned), titled `title`.
template <typename Popup>
engine::GameObject& PlainPopup(engine::GameObject& root, Popup* popup, const char* title, engine::Vector2 size) {
    using namespace PopupTemplateParts;
    using namespace TemplateKit;
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    BindClick(DimButton(root, "Button_DimClose"), popup, &Popup::Close);
    auto& window = Window(root, {0, 0}, size);
    Label(window, "Text_Title", title, 36, {0, size.y / 2 - 50}, {size.x - 180, 60});
    BindClick(PushButton(window, "Button_Close", "X", {size.x / 2 - 45, size.y / 2 - 50}, {70, 70}, PLAIN_COLOR), popup,
              &Popup::Close);
    return window;
}

// A tab bar named `name` with one toggle "<name>_<i>" per label, laid out across `width`.
TabGroup* Tabs(engine::GameObject& parent, const char* name, std::initializer_list<const char*> labels,
               engine::Vector2 offset, float width);

}  // namespace ModeTemplateParts
