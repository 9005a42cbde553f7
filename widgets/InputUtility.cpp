/*
 * Scans the frame's input events and stops at the first that counts as something going down.
 */
#include "widgets/InputUtility.h"

#include "engine/Input.h"

bool InputUtility::AnyKeyDown() {
    for (const auto& event : engine::Input::FrameEvents()) {
        switch (event.kind) {
            case engine::InputKind::Key:
            case engine::InputKind::Back:
            case engine::InputKind::Press:
                return true;
            case engine::InputKind::Tap:
            case engine::InputKind::DragBegin:
                // Without afterPress, no earlier Press reported this touch, so the tap or drag
                // start itself has to count.
                if (!event.afterPress) return true;  // else its Press, frames before, was the touch going down
                break;
            default:
                break;
        }
    }
    return false;
}
