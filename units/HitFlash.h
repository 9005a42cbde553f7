// The red flash of a hit, shared by the units and the shaman: the whole skeleton goes from white to
// the tint in a quarter second of game time and back in another, each channel a whole byte.
#pragma once
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"
#include "engine/Vector.h"

engine::Routine CoHitFlash(engine::Ref<engine::Skeleton> skeleton, engine::Color tint);
