/*
 * Builds UI objects out of a few pieces that stack on each other. Box and Fill create a child with
 * its rectangle, Picture adds an image to an object that already exists, and Label and PushButton
 * start from a Box and add their components. The returned references and pointers let the caller
 * adjust a piece further but give no ownership.
 */
#include "framework/TemplateKit.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"

namespace TemplateKit {

// Each component is added without looking for an existing one, so call this once for a root that
// has none of them.
void ScreenRoot(engine::GameObject& root, int sortOrder) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    root.AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::GraphicRaycaster>();
    root.AddComponent<engine::CanvasGroup>();
}

engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vector2 offset,
                        engine::Vector2 size) {
    auto object = engine::GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(offset);
    return *object;
}

engine::GameObject& Fill(engine::GameObject& parent, const std::string& name) {
    auto object = engine::GameObject::Create(name, &parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return *object;
}

engine::Image* Picture(engine::GameObject& object, engine::Color color, const std::string& sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 offset, engine::Vector2 size, engine::Text::Alignment alignment) {
    auto* label = Box(parent, name, offset, size).AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    // Keeps the label from catching presses meant for what lies beneath it, such as the button
    // face in PushButton.
    label->raycastTarget = false;
    // A text that does not fit its box shrinks rather than breaking a word or running over the edge.
    label->bestFit = true;
    return label;
}

engine::Button* PushButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                           engine::Vector2 offset, engine::Vector2 size, engine::Color color,
                           const std::string& labelName) {
    auto& object = Box(parent, name, offset, size);
    Picture(object, color);
    auto* button = object.AddComponent<engine::Button>();
    // The label takes the button's full size at offset zero, so it is centred on the face. 30 is
    // the largest font size; best fit lowers it for longer texts.
    Label(object, labelName, label, 30, {0, 0}, size);
    return button;
}

}  // namespace TemplateKit
