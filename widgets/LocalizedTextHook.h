// How widgets read the localised string tables. The game sets both once its tables are loaded;
// until then labels stay empty and fonts unchanged.
#pragma once
#include <functional>
#include <string>

struct LocalizedTextHook {
    // The current language's text for a string-table id.
    static inline std::function<std::string(int stringId)> TextOf;
    // The current language's font for a font style (a StringFontStyle value).
    static inline std::function<std::string(int fontStyle)> FontOf;
};
