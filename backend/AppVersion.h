// Application version texts ("1.2.10") compared number by number, so that 2.0 is newer than
// 1.9.9 and 1.10 newer than 1.9. A missing part counts as 0; a part that is not a number ends
// the comparison there.
#pragma once
#include <string_view>

namespace AppVersion {

// Negative when a is older than b, 0 when the same, positive when newer.
int Compare(std::string_view a, std::string_view b);
inline bool IsOlder(std::string_view version, std::string_view required) { return Compare(version, required) < 0; }

}  // namespace AppVersion
