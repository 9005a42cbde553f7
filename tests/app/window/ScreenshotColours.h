// The colours of a screenshot, sampled on a grid of every fifth pixel, for the screen tests'
// "shows something" checks: a blank picture has one or two, and two pictures of different screens
// rarely share the whole set.
//
//   if (ScreenshotColours(folder / "popup.png").size() < 4) return Fail("blank");
#pragma once
#include <filesystem>
#include <set>
#include <tuple>

#include <SDL.h>
#include <SDL_image.h>

struct ScreenshotPixel {
    Uint8 r, g, b;
    bool operator<(const ScreenshotPixel& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const ScreenshotPixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Empty when the file cannot be read.
inline std::set<ScreenshotPixel> ScreenshotColours(const std::filesystem::path& file) {
    std::set<ScreenshotPixel> colours;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return colours;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < image->h; y += 5)
        for (int x = 0; x < image->w; x += 5) {
            auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
            colours.insert({p[0], p[1], p[2]});
        }
    SDL_FreeSurface(image);
    return colours;
}
