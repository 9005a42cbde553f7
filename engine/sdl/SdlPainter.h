// Draws a frame's draw list with an SDL renderer: images as their sprite or, without one, as a
// box in a colour of their own with the sprite's name; texts through the font caches; tiles as
// their pictures "Tile_<tile>" tinted by their layer (coloured cells without one); skeletal figures
// as their pictures in motion (SdlFigures.h), animated ones as diamonds. Figures' names and
// animations are written only with debug labels on.
#pragma once
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlFigures.h"
#include "engine/sdl/SdlSprites.h"
#include "engine/sdl/SdlTexts.h"

namespace engine {

class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer)
        : mRenderer(renderer), mSprites(renderer), mTexts(renderer), mFigures(renderer, mTexts) {}

    void Paint(const std::vector<DrawItem>& items, const ViewFit& fit);
    void SetDebugLabels(bool on) { mDebugLabels = on; }
    const SdlSprites& Sprites() const { return mSprites; }
    const SdlFigures& Figures() const { return mFigures; }

private:
    void SetClip(const std::optional<Rect>& clip, const ViewFit& fit);
    void PaintImage(const DrawItem& item, const ViewFit& fit);
    void PaintText(const DrawItem& item, const ViewFit& fit);
    void PaintTile(const DrawItem& item, const ViewFit& fit);
    void PaintFigure(const DrawItem& item, const ViewFit& fit);
    // A small label placed with its `anchor` (0..1 of its own size) at `at`, shrunk to `maxWidth`
    // when longer; on a dark plate if asked.
    void PaintLabel(const std::string& text, SDL_FPoint at, SDL_FPoint anchor, float pixelSize, float maxWidth, Color color,
                    bool plate);
    void Fill(const SDL_FRect& r, Color c);
    void Outline(const SDL_FRect& r, Color c);

    SDL_Renderer* mRenderer;
    SdlSprites mSprites;
    SdlTexts mTexts;
    SdlFigures mFigures;
    bool mDebugLabels = false;
    std::string mTileSprite;  // reused for every tile's picture name
};

}  // namespace engine
