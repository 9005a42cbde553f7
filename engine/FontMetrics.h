// How wide a line of text is drawn: the advance widths and kerning of the very font file the
// window draws with (read through FreeType, the library SDL_ttf draws with), so a headless run
// measures what a window shows. Sizes are in pixels; a line is as wide as its glyphs' hinted
// advances, bold a tenth of the size wider, as SDL_ttf lays it out.
//
// The font file: the one a text names under <assets>/Resources/ (with or without ".ttf"/".otf"),
// else a system font, NanumGothic for Korean text and DejaVuSans for the rest. Where no font file
// can be read at all, widths are estimated from the size (about what DejaVuSans gives).
//
// Main thread only; faces, sizes and glyph advances are kept once read.
#pragma once
#include <string>
#include <string_view>

#include "engine/Text.h"

namespace engine {

class FontMetrics {
public:
    // The font file a text is drawn with (see above); empty when none exists.
    static std::string FontFile(const std::string& font, std::string_view text);
    // The drawn width of one line (no line breaks) at a whole pixel size, in the font file given
    // (estimated when it is empty or unreadable).
    static float LineWidth(const std::string& fontFile, int pixelSize, Text::FontStyle style, std::string_view line);
    // The distance from one line's top to the next's.
    static float LineSkip(const std::string& fontFile, int pixelSize);
    // Forgets every face (tests that swap the assets folder).
    static void Reset();
};

// Whether the text holds a Hangul character (drawn with the Korean font).
bool HasKorean(std::string_view text);

}  // namespace engine
