// Shaping of right-to-left texts before they are shown.
#pragma once
#include <string>

namespace RightToLeftText {

// Arabic is not a selectable language, so no text ever needs shaping yet: the text is returned
// as it is. A shaper (joining forms, reversed runs) belongs here once Arabic can be chosen.
inline std::string Shape(std::string text) { return text; }

}  // namespace RightToLeftText
