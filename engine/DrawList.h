// What a frame shows, back to front, in reference pixels (origin bottom-left): first the screen
// canvases ordered below 0 (a background behind the board), then the world seen through the main
// camera (tile layers, then world sprites by sorting order, then figures, then world canvases), then
// the other screen canvases by sort order, each in drawing order. A presenter builds it afresh every frame; items are copies
// and hold nothing of the objects they came from.
//
// Only what is live shows: inactive objects and disabled canvases hide their subtree, disabled
// graphics hide themselves. Colours carry the canvas groups' alpha. Content of a scroll view is
// clipped to its viewport.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Text.h"
#include "engine/Vector.h"

namespace engine {

class World;

struct DrawItem {
    enum class Kind { Image, Text, Tile, Figure };

    Kind kind = Kind::Image;
    Rect rect;
    std::optional<Rect> clip;  // only this part shows
    Color color;
    // Image (also a world sprite): the sprite (empty: a plain box); text: the font; tile: the tile;
    // figure: the object.
    std::string name;
    // Text: what it says, laid out in lines (engine/TextLayout.h); figure: the animation playing
    // (empty when none).
    std::string label;

    // Images.
    float fill = 1;  // a filled image shows this share of itself, from the left
    bool greyed = false;

    // Texts.
    float fontSize = 0;  // reference pixels, after best fit
    bool fits = true;    // its lines lie inside its rectangle
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    Text::FontStyle fontStyle = Text::FontStyle::Normal;

    // Figures: a skeletal figure, else an animated one; its draw order (MeshRenderer), drawn
    // ascending.
    bool skeletal = false;
    int sortingOrder = 0;
};

std::vector<DrawItem> CollectDrawList(World& world);

// A steady, well-spread colour for a name, so that each sprite, tile or figure without a picture
// keeps one look.
Color ColorForName(std::string_view name);

}  // namespace engine
