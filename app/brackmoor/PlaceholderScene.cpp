// A stand-in "TitleScene" so the window has something to show while the game registers no scenes
// of its own: a background, the game's name and a button that counts its taps.
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"

using namespace engine;

namespace {
// Both anchors sit on one point, so the rectangle does not stretch with its parent and sizeDelta
// is its whole size. The title's {0.5, 0.72} with {640, 140} gives a 640 by 140 box, halfway
// across the canvas and 72% along its height.
RectTransform* Place(GameObject& object, Vector2 anchor, Vector2 size) {
    auto* rt = object.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    return rt;
}

Text* AddText(GameObject& object, std::string text, int size, Color color) {
    auto* t = object.AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = Text::Alignment::MiddleCenter;
    // A label lies over the control it names; as a raycast target it could take the tap meant for
    // the button.
    t->raycastTarget = false;
    return t;
}

void BuildTitle() {
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();

    auto background = GameObject::Create("Image_Background", canvas.get());
    background->AddComponent<RectTransform>()->Stretch();
    background->AddComponent<Image>()->sprite = "UI/Title/Background";

    auto title = GameObject::Create("Text_Title", canvas.get());
    Place(*title, {0.5f, 0.72f}, {640, 140});
    AddText(*title, "brackmoor", 96, Color::White())->fontStyle = Text::FontStyle::Bold;

    auto start = GameObject::Create("Button_Start", canvas.get());
    Place(*start, {0.5f, 0.25f}, {360, 110});
    start->AddComponent<Image>()->sprite = "UI/Common/Button_Green";
    auto* button = start->AddComponent<Button>();
    auto label = GameObject::Create("Text", start.get());
    label->AddComponent<RectTransform>()->Stretch();
    Text* text = AddText(*label, "Start", 44, Color::White());
    // The count must outlive this function, so the listener shares ownership of it.
    auto taps = std::make_shared<int>(0);
    // The label is looked up again at each tap; once it is gone, neither text nor count changes.
    // The first tap raises 0 to 1 and shows "Tapped 1".
    button->onClick.AddListener([text = Ref<Text>(text), taps] {
        if (Text* t = text.Get()) t->text = "Tapped " + std::to_string(++*taps);
    });
}
}  // namespace

void AddPlaceholderTitleScene(SceneManager& scenes) {
    // One registered scene of these four is enough to back out, so the game's own scenes have to
    // be registered before this is called.
    for (const char* scene : {"ManagerScene", "TitleScene", "MainScene", "BattleScene"})
        if (scenes.IsRegistered(scene)) return;
    scenes.Register("TitleScene", BuildTitle);
}
