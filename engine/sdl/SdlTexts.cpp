#include "engine/sdl/SdlTexts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kKoreanFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
// Frames a text may go undrawn before its picture is dropped.
constexpr uint64_t kKeepFrames = 120;

bool IsHangul(uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

bool HasKorean(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (IsHangul(c)) return true;
        i += 1 + extra;
    }
    return false;
}

int TtfStyle(Text::FontStyle style) {
    switch (style) {
        case Text::FontStyle::Bold: return TTF_STYLE_BOLD;
        case Text::FontStyle::Italic: return TTF_STYLE_ITALIC;
        case Text::FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        default: return TTF_STYLE_NORMAL;
    }
}

bool Exists(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::string StripRichText(const std::string& text) {
    static const std::vector<std::string> kTags = {"b", "i", "color", "size"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                std::string tag = text.substr(i + 1, end - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.erase(0, 1);
                std::string head = tag.substr(0, tag.find('='));
                if (std::find(kTags.begin(), kTags.end(), head) != kTags.end()) {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

SdlTexts::~SdlTexts() {
    for (auto& [key, entry] : mPictures)
        if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    for (auto& [key, font] : mFonts)
        if (font) TTF_CloseFont(font);
}

std::string SdlTexts::FontFile(const std::string& font, const std::string& text) {
    if (!font.empty()) {
        auto it = mFontFiles.find(font);
        if (it == mFontFiles.end()) {
            std::string file;
            for (const char* ext : {"", ".ttf", ".otf"})
                if (auto found = Resources::FindFile(font + ext)) {
                    file = *found;
                    break;
                }
            it = mFontFiles.emplace(font, file).first;
        }
        if (!it->second.empty()) return it->second;
    }
    if (HasKorean(text) && Exists(kKoreanFont)) return kKoreanFont;
    return kLatinFont;
}

TTF_Font* SdlTexts::Font(const std::string& file, int pixelSize, Text::FontStyle style) {
    auto key = std::make_tuple(file, pixelSize, TtfStyle(style));
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font)
        TTF_SetFontStyle(font, TtfStyle(style));
    else if (!mWarnedNoFont) {
        mWarnedNoFont = true;
        Log::Warning("SdlTexts: cannot open font '" + file + "': " + TTF_GetError());
    }
    mFonts.emplace(key, font);
    return font;
}

SdlTexts::Picture SdlTexts::Get(const std::string& fontName, int pixelSize, Text::FontStyle style, Align align,
                                int wrapWidth, const std::string& raw) {
    if (!TTF_WasInit() || raw.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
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
    if (TTF_Font* font = text.empty() ? nullptr : Font(FontFile(fontName, text), pixelSize, style)) {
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
    mPictures.emplace(std::move(key), entry);
    return entry.picture;
}

void SdlTexts::EndFrame() {
    ++mFrame;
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
