// A window or dialog takes touches only while it holds no input lock and the window manager
// is not blocking every window.
#pragma once

namespace engine {
class CanvasGroup;
}

void ApplyInputLock(engine::CanvasGroup* group, int lockCount);
