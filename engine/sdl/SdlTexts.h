// Text pictures: fonts opened once per file, size and style; each distinct text rendered once in
// white (callers tint it) and kept while it is drawn, dropped after a while unused.
//
// A text's font is the file FontMetrics measures it with (engine/FontMetrics.h), so what is drawn
// is as wide as what was measured.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Text.h"

namespace engine {

class SdlTexts {
public:
    enum class Align { Left, Center, Right };
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0, height = 0;
    };

    explicit SdlTexts(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~SdlTexts();
    SdlTexts(const SdlTexts&) = delete;
    SdlTexts& operator=(const SdlTexts&) = delete;

    // `text` wrapped at `wrapWidth` pixels (0: only at line breaks), lines aligned as asked.
    Picture Get(const std::string& font, int pixelSize, Text::FontStyle style, Align align, int wrapWidth,
                const std::string& text);
    // Once a frame: forgets texts not drawn for a while.
    void EndFrame();

private:
    TTF_Font* Font(const std::string& file, int pixelSize, Text::FontStyle style);

    struct Entry {
        Picture picture;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* mRenderer;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> mFonts;  // null: cannot be opened
    std::unordered_map<std::string, Entry> mPictures;
    uint64_t mFrame = 0;
    bool mWarnedNoFont = false;
};

}  // namespace engine
