// One-shot interface animations that a caller can wait on. Each runs as a routine on the given
// component (it stops when that object goes) and ends when the animator's current state reaches
// normalised time 1, checked once a frame from the frame it starts.
#pragma once
#include "engine/Animator.h"
#include "engine/Routine.h"

class WindowBase;

namespace ExtensionComponents {

// Enables and restarts the animator, waits for the end, disables it.
engine::Coroutine StartUIAnimation(engine::Component* behaviour, engine::Animator* animator);
// As above; with isLock the window holds one input lock until the end.
engine::Coroutine StartUIAnimation(WindowBase* behaviour, engine::Animator* animator, bool isLock);
// Shows the animator's object, waits for the end, hides it; the lock as above.
engine::Coroutine StartActiveAnimation(WindowBase* behaviour, engine::Animator* animator, bool isLock);

}  // namespace ExtensionComponents
