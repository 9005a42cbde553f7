// Draws the figures of a frame's draw list: each figure's picture in its pose of the frame (see
// FigureMotion.h), outlined and standing on a ground mark in its side's colour, lit by its hit
// flash and haloed by its pulses; a figure without a picture is an oval in its name's colour, moving the same way. A
// figure's name and animation are written under it only with debug labels on.
//
// Pictures are the cached picture <name>.png of the bundle a figure's skeleton names (in any of its
// folders), else (or when the bundle lacks it) <assets>/Resources/<name>.png; each is read once, a
// missing one remembered as such.
#pragma once
#include <set>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/DrawList.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlTexts.h"

namespace engine {

class SdlFigures {
public:
    SdlFigures(SDL_Renderer* renderer, SdlTexts& texts) : mRenderer(renderer), mTexts(texts) {}
    ~SdlFigures();
    SdlFigures(const SdlFigures&) = delete;
    SdlFigures& operator=(const SdlFigures&) = delete;

    void Paint(const DrawItem& item, const ViewFit& fit, bool labels);
    // Figures drawn so far without a picture, as "<bundle>/<name>".
    std::set<std::string> Missing() const;

private:
    // A picture and its silhouette in white (what a flash and a halo light it with).
    struct Picture {
        SDL_Texture* picture = nullptr;
        SDL_Texture* silhouette = nullptr;
    };
    const Picture* Find(const std::string& bundle, const std::string& name);
    void PaintPicture(const Picture& picture, const DrawItem& item, SDL_FRect box, float alpha);
    void PaintShape(const DrawItem& item, SDL_FRect box, float alpha);
    void PaintLabel(const DrawItem& item, SDL_FRect box, const ViewFit& fit, float alpha);
    // An oval (centre, radii) turned `degrees` clockwise about `pivot`, filled, with a rim if asked.
    void Oval(SDL_FPoint centre, float rx, float ry, SDL_FPoint pivot, float degrees, Color fill,
              const Color* rim = nullptr);

    SDL_Renderer* mRenderer;
    SdlTexts& mTexts;
    std::unordered_map<std::string, Picture> mPictures;  // key: bundle '/' name; none: null textures
};

}  // namespace engine
