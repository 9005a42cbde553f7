// The lobby's pages, in their order on the strip from left to right. The two empty pages at the
// ends are never shown; they give the strip something to bounce against.
#pragma once
#include "engine/Enum.h"

enum class MainSwipeType { LeftEmpty = 0, Store = 1, CardSetting = 2, Main = 3, Challenge = 4, ShamanPass = 5, RightEmpty = 6 };
BRACKMOOR_ENUM(MainSwipeType, LeftEmpty, Store, CardSetting, Main, Challenge, ShamanPass, RightEmpty)

namespace MainSwipePages {
inline constexpr int FIRST = 0;
inline constexpr int LAST = 6;
// Pages a player reaches (by the bottom buttons or a drag).
inline constexpr int FIRST_SHOWN = 1;
inline constexpr int LAST_SHOWN = 5;
// How many page widths page `type` stands right of the main page.
constexpr int PagesFromMain(MainSwipeType type) { return static_cast<int>(type) - static_cast<int>(MainSwipeType::Main); }
}  // namespace MainSwipePages
