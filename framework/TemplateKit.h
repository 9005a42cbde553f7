// Small builders for window templates laid out at the reference resolution (720x1280): a
// full-screen canvas root, rectangles placed from the centre of their parent, labels, images
// and buttons. Every piece is named, so screens and scripts find it.
#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Vector.h"

namespace TemplateKit {

// The root of a screen template: a stretched rect, a canvas drawn at `sortOrder`, its scaler,
// raycaster and canvas group.
void ScreenRoot(engine::GameObject& root, int sortOrder);

// A child rectangle of `size` whose centre sits `offset` from its parent's centre.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vector2 offset,
                        engine::Vector2 size);
// A child stretched over its whole parent.
engine::GameObject& Fill(engine::GameObject& parent, const std::string& name);

engine::Image* Picture(engine::GameObject& object, engine::Color color, const std::string& sprite = {});
// A label that shrinks to fit its box (best fit), so no word is broken.
engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 offset, engine::Vector2 size,
                    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter);
// A button with a background image and a label child named "Text" (or `labelName`).
engine::Button* PushButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                           engine::Vector2 offset, engine::Vector2 size, engine::Color color,
                           const std::string& labelName = "Text");

}  // namespace TemplateKit
