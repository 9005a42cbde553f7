// How the player logs in. The backend's login calls use it too; the numbers are stored on the
// device and sent on the wire, so they never change.
#pragma once
#include "engine/Enum.h"

enum class LoginPlatformType { Guest = 0, Google = 1, Facebook = 2, Apple = 3, GameCenter = 4 };
BRACKMOOR_ENUM(LoginPlatformType, Guest, Google, Facebook, Apple, GameCenter)
