#include "framework/WindowSound.h"

void WindowSound::PlayOpenSound() {}
void WindowSound::PlayCloseSound() {}
