// An interface label: its text, size, colour, alignment and font (a style name or font path; empty
// for the default font).
//
// Its lines break only at spaces (engine/TextLayout.h). With `bestFit` on, the text is drawn at the
// largest size from `fontSize` down to `minFontSize` at which it fits its rectangle, so a long word
// shrinks instead of running over a button's edge. Lines() gives what is drawn, measured with the
// window's font, kept until the text, its settings or its rectangle's size change.
#pragma once
#include <memory>
#include <string>

#include "engine/Graphic.h"

namespace engine {

struct TextLines;

class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 24;
    Alignment alignment = Alignment::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;  // empty: the default font
    bool bestFit = false;
    int minFontSize = 14;

    // The layout in its own rectangle (own units, before any parent's scale).
    const TextLines& Lines() const;

private:
    struct Cache;
    mutable std::shared_ptr<Cache> mCache;
};

}  // namespace engine
