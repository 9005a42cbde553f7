// Connects the layers' hooks at start-up: the title's battle record, the shaman pool's reset at
// scene changes and the rest of what the lower layers ask of the higher ones.
#pragma once

void WireGame();
