/*
 * Parses HTML colour text into a Color, leaving the output untouched unless the whole text is
 * valid.
 */
#include "engine/Vector.h"

#include <cstring>

namespace engine {

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    std::size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < n / 2; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[i * 2 + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            // Two digits make one byte, high digit first: "8F" gives 8 * 16 + 15 = 143, stored as
            // about 0.56.
            value = value * 16 + d;
        }
        parts[i] = value / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace engine
