// Connects the widgets' text, font and press-sound hooks to the string tables and the sound
// manager. The game calls it once at start-up; tests may set the hooks themselves.
#pragma once

void InstallWidgetHooks();
