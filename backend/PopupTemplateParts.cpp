/*
 * Builds popup pieces in code by stacking TemplateKit boxes, pictures and labels and adding the
 * engine components that make them react. The builders attach their objects under the given parent
 * and mostly return the part that the caller goes on to wire up. CheckToggle and TextField also
 * add listeners that keep what is drawn in step with the component's value.
 */
#include "backend/PopupTemplateParts.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "framework/LocalizedText.h"
#include "framework/TemplateKit.h"

using namespace TemplateKit;

namespace PopupTemplateParts {

void PopupRoot(engine::GameObject& root) {
    // Comes first because the Canvas is read from root below without a null check, so ScreenRoot
    // must have put one there.
    ScreenRoot(root, SCENE_POPUP_SORT_ORDER);
    // A popup made under the scene's canvas (the lobby's registry) still draws above that canvas.
    root.GetComponent<engine::Canvas>()->overrideSorting = true;
    Picture(Fill(root, "Dim"), {0, 0, 0, 100.0f / 255.0f});
}

engine::Button* DimButton(engine::GameObject& root, const std::string& name) {
    auto& dim = Fill(root, name);
    Picture(dim, {0, 0, 0, 100.0f / 255.0f});
    return dim.AddComponent<engine::Button>();
}

engine::GameObject& Window(engine::GameObject& root, engine::Vector2 offset, engine::Vector2 size) {
    auto& window = Box(root, "Window", offset, size);
    Picture(window, FRAME_COLOR);
    return window;
}

engine::Text* LocalizedLabel(engine::GameObject& parent, const std::string& name, int stringId, int fontSize,
                             engine::Vector2 offset, engine::Vector2 size, engine::Text::Alignment alignment) {
    auto* label = Label(parent, name, "", fontSize, offset, size, alignment);
    label->gameObject().AddComponent<LocalizedText>()->StringTableId = stringId;
    return label;
}

void LocalizeButton(engine::Button& button, int stringId) {
    // The label is found by its child name, "Text"; a button without such a child is left
    // unchanged.
    if (auto* label = button.gameObject().transform().Find("Text"))
        label->gameObject().AddComponent<LocalizedText>()->StringTableId = stringId;
}

engine::Toggle* CheckToggle(engine::GameObject& parent, const std::string& name, const std::string& label,
                            engine::Vector2 offset,
                            engine::Vector2 size) {
    auto& object = Box(parent, name, offset, size);
    Picture(object, {1, 1, 1, 0.05f});
    auto* toggle = object.AddComponent<engine::Toggle>();
    // The offsets follow the width: at size.x = 600 the box sits at -300 + 40 = -260, near the
    // left edge, and the label is 500 wide and shifted 40 to the right to stay clear of it.
    auto& box = Box(object, "Background", {-size.x / 2 + 40, 0}, {56, 56});
    Picture(box, {0.9f, 0.9f, 0.9f, 1})->raycastTarget = false;
    auto& mark = Box(box, "Checkmark", {0, 0}, {40, 40});
    Picture(mark, CONFIRM_COLOR)->raycastTarget = false;
    // The listener below runs on changes only, so the first state of the mark is taken from the
    // toggle here.
    mark.SetActive(toggle->IsOn());
    Label(object, "Label", label, 28, {40, 0}, {size.x - 100, size.y}, engine::Text::Alignment::MiddleLeft);
    engine::Ref<engine::GameObject> markRef(&mark);
    toggle->onValueChanged.AddListener([markRef](bool on) {
        if (auto* m = markRef.Get()) m->SetActive(on);
    });
    return toggle;
}

engine::InputField* TextField(engine::GameObject& parent, const std::string& name, const std::string& placeholderName,
                              engine::Vector2 offset, engine::Vector2 size) {
    auto& object = Box(parent, name, offset, size);
    Picture(object, {0.95f, 0.95f, 0.95f, 1});
    auto* field = object.AddComponent<engine::InputField>();
    auto* placeholder = Label(object, placeholderName, "", 28, {0, 0}, {size.x - 30, size.y});
    placeholder->color = {0.5f, 0.5f, 0.5f, 1};
    auto* typed = Label(object, "Text", "", 30, {0, 0}, {size.x - 30, size.y});
    typed->color = {0.1f, 0.1f, 0.1f, 1};
    engine::Ref<engine::Text> typedRef(typed);
    engine::Ref<engine::Text> placeholderRef(placeholder);
    // One handler serves both typing and the end of an edit. Text "ab" is copied to the label and
    // hides the placeholder; empty text brings the placeholder back. The Refs let it skip a label
    // that no longer exists.
    auto mirror = [typedRef, placeholderRef](const std::string& text) {
        if (auto* t = typedRef.Get()) t->text = text;
        if (auto* p = placeholderRef.Get()) p->gameObject().SetActive(text.empty());
    };
    field->onValueChanged.AddListener(mirror);
    field->onEndEdit.AddListener(mirror);
    return field;
}

}  // namespace PopupTemplateParts
