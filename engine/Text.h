// An interface label: its text, size, colour, alignment and font (a style name or font path; empty
// for the default font).
#pragma once
#include <string>

#include "engine/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 24;
    Alignment alignment = Alignment::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;  // empty: the default font
};

}  // namespace engine
