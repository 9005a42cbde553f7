// How a text sits in its box: the size it is drawn at and its lines, measured with the font the
// window draws it with (engine/FontMetrics.h), so a headless test can tell whether a text fits.
//
// Lines break only at spaces and at the text's own line breaks: a word wider than the box stays
// whole and runs over the box's edge. With best fit the size shrinks a pixel at a time, down to the
// text's minimum, until the text fits: every line at most as wide as the box, and the lines at most
// as tall (the first line counts its font size, each further one a line skip). At the minimum the
// text is drawn however it falls. Rich-text tags (<b>, <i>, <color=…>, <size=…>) take no room and
// are not drawn.
#pragma once
#include <string>
#include <vector>

#include "engine/Text.h"
#include "engine/Vector.h"

namespace engine {

struct TextLines {
    int fontSize = 0;                // the size drawn at
    std::vector<std::string> lines;  // without tags
    float width = 0;                 // the widest line
    float height = 0;                // the lines' height, as fitting counts it
    float lineSkip = 0;
    bool fits = true;                // inside the box
    std::string fontFile;            // the file measured (empty: estimated)

    std::string Joined() const;      // the lines with '\n' between them
};

// The layout of `text` in a box of `box` (a width of 0 or less: no wrapping, any width fits).
TextLines LayOutText(const std::string& text, const std::string& font, int fontSize, Text::FontStyle style,
                     Vector2 box, bool bestFit, int minFontSize);
// As the text component asks it: its own words, size, style, best fit and minimum.
TextLines LayOutText(const Text& text, Vector2 box);

// The text without rich-text tags (<b>, <i>, <color=...>, <size=...> and their ends).
std::string StripRichText(const std::string& text);

}  // namespace engine
