/*
 * Renders text to textures and keeps them by everything that affects their look. Get returns a
 * stored picture or strips the markup, picks a font, renders and stores the result. EndFrame
 * advances the frame count that Get stamps on entries, and destroys those left unused. The cache
 * owns the textures, so callers should ask again each frame rather than keep one across EndFrame.
 */
#include "engine/sdl/SdlTexts.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/FontMetrics.h"
#include "engine/TextLayout.h"

namespace engine {
namespace {
// Frames a text may go undrawn before its picture is dropped.
constexpr uint64_t kKeepFrames = 120;

int TtfStyle(Text::FontStyle style) {
    switch (style) {
        case Text::FontStyle::Bold: return TTF_STYLE_BOLD;
        case Text::FontStyle::Italic: return TTF_STYLE_ITALIC;
        case Text::FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        default: return TTF_STYLE_NORMAL;
    }
}

}  // namespace

SdlTexts::~SdlTexts() {
    for (auto& [key, entry] : mPictures)
        if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    for (auto& [key, font] : mFonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* SdlTexts::Font(const std::string& file, int pixelSize, Text::FontStyle style) {
    auto key = std::make_tuple(file, pixelSize, TtfStyle(style));
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font)
        TTF_SetFontStyle(font, TtfStyle(style));
    else if (!mWarnedNoFont) {
        // One flag serves all fonts, so only the first failure is logged.
        mWarnedNoFont = true;
        Log::Warning("SdlTexts: cannot open font '" + file + "': " + TTF_GetError());
    }
    // A null font is kept too, which stops a bad file from being opened again for each new text.
    mFonts.emplace(key, font);
    return font;
}

SdlTexts::Picture SdlTexts::Get(const std::string& fontName, int pixelSize, Text::FontStyle style, Align align,
                                int wrapWidth, const std::string& raw) {
    if (!TTF_WasInit() || raw.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 400);
    // A negative width would become a huge one in the Uint32 cast below. Clamping before the key
    // is built also lets sizes 1 and 4 share a picture.
    wrapWidth = std::max(wrapWidth, 0);
    // The separators keep neighbouring fields apart: without them font "A1" at size 6 and font "A"
    // at size 16 would both begin "A16".
    std::string key = fontName + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(static_cast<int>(style)) +
                      '\x1f' + std::to_string(static_cast<int>(align)) + '\x1f' + std::to_string(wrapWidth) + '\x1f' + raw;
    auto it = mPictures.find(key);
    if (it != mPictures.end()) {
        it->second.lastUsed = mFrame;
        return it->second.picture;
    }

    Entry entry;
    entry.lastUsed = mFrame;
    std::string text = StripRichText(raw);
    if (TTF_Font* font = text.empty() ? nullptr : Font(FontMetrics::FontFile(fontName, text), pixelSize, style)) {
        // The font is shared by texts of every alignment, so this must be set before each render.
        TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (surface) {
            entry.picture.texture = SDL_CreateTextureFromSurface(mRenderer, surface);
            entry.picture.width = surface->w;
            entry.picture.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.picture.texture) SDL_SetTextureBlendMode(entry.picture.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Empty results are stored too, so a text that strips to nothing or fails to render is not
    // tried again while it stays in use.
    mPictures.emplace(std::move(key), entry);
    return entry.picture;
}

void SdlTexts::EndFrame() {
    ++mFrame;
    // Sweeping each 60th frame means an entry goes 121 to 180 frames after its last use: one last
    // used at frame 10 survives the sweep at 120 and goes at 180.
    if (mFrame % 60 != 0) return;
    for (auto it = mPictures.begin(); it != mPictures.end();) {
        if (mFrame - it->second.lastUsed > kKeepFrames) {
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = mPictures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
