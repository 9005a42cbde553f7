// What a frame shows, back to front, in reference pixels (origin bottom-left): first the screen
// canvases ordered below 0 (a background behind the board), then the world seen through the main
// camera (tile layers, then world sprites by sorting order, then figures, then world canvases), then
// the other screen canvases by sort order, each in drawing order. A presenter builds it afresh every frame; items are copies
// and hold nothing of the objects they came from.
//
// A skeletal figure comes with its picture, its side and its pose of this frame (FigureMotion.h),
// all read from its skeleton. The units turn a figure by the sign of its x scale, a positive one
// facing left; pictures are drawn facing right, so such a figure shows its picture mirrored.
//
// Only what is live shows: inactive objects and disabled canvases hide their subtree, disabled
// graphics hide themselves. Colours carry the canvas groups' alpha. Content of a scroll view is
// clipped to its viewport.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FigureMotion.h"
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

    // Tiles: the layer's own colour (`color` is the tile's stand-in look times it), which tints the
    // tile's picture "Tile_<tile>" where there is one.
    Color tint = Color::White();

    // Images.
    float fill = 1;  // a filled image shows this share of itself, from the left
    bool greyed = false;

    // Texts.
    float fontSize = 0;  // reference pixels, after best fit
    bool fits = true;    // its lines lie inside its rectangle
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    Text::FontStyle fontStyle = Text::FontStyle::Normal;

    // Figures: a skeletal figure, else an animated one; its draw order (MeshRenderer), drawn
    // ascending. A skeletal figure with a picture is named after it (a sprite of `bundle`), else
    // after its object; its colour is its skeleton's tint, which a shape takes over the name's colour.
    bool skeletal = false;
    int sortingOrder = 0;
    std::string bundle;
    bool mirrored = false;  // shown facing left
    FigureSide side = FigureSide::None;
    FigurePose pose;
};

std::vector<DrawItem> CollectDrawList(World& world);

// A steady, well-spread colour for a name, so that each sprite, tile or figure without a picture
// keeps one look.
Color ColorForName(std::string_view name);

}  // namespace engine
