#include "widgets/InputUtility.h"

#include "engine/Input.h"

bool InputUtility::AnyKeyDown() {
    for (const auto& event : engine::Input::FrameEvents()) {
        switch (event.kind) {
            case engine::InputKind::Key:
            case engine::InputKind::Back:
            case engine::InputKind::Tap:
            case engine::InputKind::DragBegin:
            case engine::InputKind::Press:
                return true;
            default:
                break;
        }
    }
    return false;
}
