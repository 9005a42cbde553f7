// The font styles a string table names a font for.
#pragma once
#include "engine/Enum.h"

enum class StringFontStyle {
    Normal = 0,
    Bold = 1,
};
BRACKMOOR_ENUM(StringFontStyle, Normal, Bold)
