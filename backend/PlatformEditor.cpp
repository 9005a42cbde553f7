/*
 * Completes initialisation at once, since the guest login needs no sign-in service.
 */
#include "backend/PlatformEditor.h"

engine::Routine EditorPlatform::InitializePlatform() { co_return; }
