// Fills an interface image with a sprite of an asset bundle without blocking the frame. Each
// load runs as a routine on the given component (it stops when that object goes) and returns
// its handle. A sprite is named by its asset name.
#pragma once
#include <string>

#include "engine/Image.h"
#include "engine/Routine.h"

namespace ExtensionComponents {

// Transparent, load, set the sprite, then fade in over 0.25 s of real time.
engine::Coroutine LoadImageAsync(engine::Component* behaviour, engine::Image* targetImage, std::string bundleName,
                                 std::string assetName);
// Opaque white at once, load, set the sprite; no fade.
engine::Coroutine LoadImageAsyncWithOutAlpha(engine::Component* behaviour, engine::Image* targetImage,
                                             std::string bundleName, std::string assetName);

}  // namespace ExtensionComponents
