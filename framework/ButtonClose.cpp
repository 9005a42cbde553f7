/*
 * Start hooks the button's click to the virtual Close, so DimClosed reuses the hook and changes
 * only which window is closed.
 */
#include "framework/ButtonClose.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "framework/WindowBase.h"

void ButtonClose::Start() {
    auto* button = GetComponent<engine::Button>();
    // A listener id already held means the click is hooked; a second one would close twice.
    if (!button || mListener) return;
    // The Ref makes a click after this component is gone do nothing.
    engine::Ref<ButtonClose> self(this);
    mListener = button->onClick.AddListener([self] {
        if (auto* b = self.Get()) b->Close();
    });
}

void ButtonClose::Close() {
    if (auto* window = GetComponentInParent<WindowBase>()) window->Close();
}

void DimClosed::Start() {
    ButtonClose::Start();
    if (auto* image = GetComponent<engine::Image>()) image->color = {0, 0, 0, 100.0f / 255.0f};
}

void DimClosed::Close() {
    auto* parent = gameObject().Parent();
    if (!parent) return;
    if (auto* window = parent->GetComponent<WindowBase>()) window->Close();
}
