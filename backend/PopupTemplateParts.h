// Pieces shared by the templates of the account, title and lobby popups, laid out at 720x1280
// on top of TemplateKit: the popup root with its dimmed background, a framed window, labels
// that show a string-table text, a toggle with its check mark and a text field with its
// placeholder. Every piece is named, so screens and scripts find it.
#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Vector.h"

namespace PopupTemplateParts {

// Scene popups draw below the global popup, toasts and the click blocker.
inline constexpr int SCENE_POPUP_SORT_ORDER = 50;

inline constexpr engine::Color FRAME_COLOR{0.15f, 0.17f, 0.23f, 1};
inline constexpr engine::Color PANEL_COLOR{0.22f, 0.24f, 0.31f, 1};
inline constexpr engine::Color CONFIRM_COLOR{0.24f, 0.62f, 0.32f, 1};
inline constexpr engine::Color PLAIN_COLOR{0.45f, 0.47f, 0.52f, 1};

// The popup's root canvas and a full-screen dimmed background named "Dim" (it takes touches,
// so nothing beneath the popup is reached).
void PopupRoot(engine::GameObject& root);
// The same dimmed background as a button, named `name`.
engine::Button* DimButton(engine::GameObject& root, const std::string& name);
// The framed window of the popup, named "Window".
engine::GameObject& Window(engine::GameObject& root, engine::Vector2 offset, engine::Vector2 size);
// A label showing the text of a string-table id in the current language.
engine::Text* LocalizedLabel(engine::GameObject& parent, const std::string& name, int stringId, int fontSize,
                             engine::Vector2 offset, engine::Vector2 size,
                             engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter);
// Shows a string-table text on a button's label.
void LocalizeButton(engine::Button& button, int stringId);
// A toggle with a box and a check mark ("Checkmark") shown while it is on, and a label.
engine::Toggle* CheckToggle(engine::GameObject& parent, const std::string& name, const std::string& label,
                            engine::Vector2 offset,
                            engine::Vector2 size);
// A text field with its typed text ("Text") and its placeholder (`placeholderName`), the
// placeholder shown while the field is empty.
engine::InputField* TextField(engine::GameObject& parent, const std::string& name, const std::string& placeholderName,
                              engine::Vector2 offset, engine::Vector2 size);

}  // namespace PopupTemplateParts
