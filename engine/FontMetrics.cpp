/*
 * Measures text by adding up the hinted glyph advances that FreeType reports. FontFile chooses a
 * path, which the caller passes on to LineWidth or LineSkip; these get an opened and sized face
 * through FaceFor. Faces, advances and font name lookups live in one process-wide Library until
 * Reset clears it, and nothing locks it. When no face can be had, both measurements fall back to
 * estimates from the pixel size.
 */
#include "engine/FontMetrics.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kKoreanFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

bool IsHangul(uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

// The code point at `i`, moving `i` past it; a broken sequence reads as its first byte.
uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the shifted mask keeps its payload bits. For
    // EA B0 80, extra is 2 and the mask 0x0F, so c goes 0xA, 0x2B0, 0xAC00.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // A sequence cut off by the end of the text leaves i past the size, so callers must loop on i
    // < size, not on equality.
    i += 1 + extra;
    return c;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Rounds 64ths of a pixel up to whole pixels: 64 gives 1, 65 gives 2.
int CeilPixels(FT_Long f26dot6) { return static_cast<int>(((f26dot6 + 63) & -64) / 64); }

struct Face {
    FT_Face face = nullptr;
    int size = 0;  // the pixel size set on the face now
    std::unordered_map<uint64_t, FT_Pos> advances;  // (size, glyph) -> 26.6 advance

    bool SetSize(int pixels) {
        if (size == pixels) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
        size = pixels;
        return true;
    }
};

// Owns the FreeType library and its faces. Pointers returned by Open stay valid while other fonts
// are added, because std::map does not move its entries, but Clear ends them.
class Library {
public:
    ~Library() { Clear(); }

    // Null when the file cannot be read as a font.
    Face* Open(const std::string& file) {
        auto it = mFaces.find(file);
        if (it != mFaces.end()) return it->second.face ? &it->second : nullptr;
        Face entry;
        if (Ready() && FT_New_Face(mLibrary, file.c_str(), 0, &entry.face) != 0) {
            entry.face = nullptr;
            Log::Warning("FontMetrics: cannot read font '" + file + "'");
        }
        // A failed open is stored too, as an entry with a null face, so the file is not tried
        // again and the warning not repeated until Clear.
        auto& placed = mFaces.emplace(file, std::move(entry)).first->second;
        return placed.face ? &placed : nullptr;
    }

    const std::string& FileFor(const std::string& font) {
        auto it = mFontFiles.find(font);
        if (it == mFontFiles.end()) {
            std::string file;
            for (const char* ext : {"", ".ttf", ".otf"})
                if (auto found = Resources::FindFile(font + ext)) {
                    file = *found;
                    break;
                }
            // An empty path is remembered for a name that was not found, so a font file added
            // later goes unseen until Clear.
            it = mFontFiles.emplace(font, file).first;
        }
        return it->second;
    }

    void Clear() {
        // Faces must be released before the library, since FT_Done_FreeType destroys the faces
        // still open and their handles would then be released twice.
        for (auto& [file, face] : mFaces)
            if (face.face) FT_Done_Face(face.face);
        mFaces.clear();
        mFontFiles.clear();
        if (mLibrary) FT_Done_FreeType(mLibrary);
        mLibrary = nullptr;
        mTried = false;
    }

private:
    bool Ready() {
        if (!mTried) {
            mTried = true;
            if (FT_Init_FreeType(&mLibrary) != 0) {
                mLibrary = nullptr;
                Log::Warning("FontMetrics: FreeType cannot start; text widths are estimated");
            }
        }
        return mLibrary != nullptr;
    }

    FT_Library mLibrary = nullptr;
    bool mTried = false;
    std::map<std::string, Face> mFaces;
    std::unordered_map<std::string, std::string> mFontFiles;
};

Library& Fonts() {
    static Library library;
    return library;
}

// One face serves all sizes of a file, so the result is at this size only until the next call for
// the same file with another size.
Face* FaceFor(const std::string& file, int pixelSize) {
    if (file.empty()) return nullptr;
    Face* face = Fonts().Open(file);
    return face && face->SetSize(pixelSize) ? face : nullptr;
}

FT_Pos Advance(Face& face, FT_UInt glyph) {
    // Hinted advances differ from size to size, so the size goes into the upper 32 bits of the
    // key. A glyph that fails to load is remembered with advance 0.
    uint64_t key = (static_cast<uint64_t>(face.size) << 32) | glyph;
    auto it = face.advances.find(key);
    if (it != face.advances.end()) return it->second;
    FT_Pos advance = 0;
    if (FT_Load_Glyph(face.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0)
        advance = face.face->glyph->advance.x;
    face.advances.emplace(key, advance);
    return advance;
}

}  // namespace

bool HasKorean(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (IsHangul(NextCodePoint(text, i))) return true;
    return false;
}

std::string FontMetrics::FontFile(const std::string& font, std::string_view text) {
    // A named font that is found wins even for Korean text; its glyphs are not checked.
    if (!font.empty())
        if (const std::string& named = Fonts().FileFor(font); !named.empty()) return named;
    if (HasKorean(text) && Exists(kKoreanFont)) return kKoreanFont;
    return Exists(kLatinFont) ? kLatinFont : std::string();
}

float FontMetrics::LineWidth(const std::string& fontFile, int pixelSize, Text::FontStyle style, std::string_view line) {
    if (pixelSize <= 0 || line.empty()) return 0;
    bool bold = style == Text::FontStyle::Bold || style == Text::FontStyle::BoldAndItalic;
    // Bold is drawn by thickening the glyphs, which widens the line by about a tenth of the size.
    float overhang = bold ? static_cast<float>(pixelSize / 10) : 0;
    Face* face = FaceFor(fontFile, pixelSize);
    if (!face) {
        // The estimate counts a Hangul character as one pixel size and others as 0.6 of it: "ab"
        // at size 20 gives 24, or 26 in bold.
        float width = overhang;
        for (std::size_t i = 0; i < line.size();)
            width += (IsHangul(NextCodePoint(line, i)) ? 1.0f : 0.6f) * static_cast<float>(pixelSize);
        return width;
    }
    // SDL_ttf shapes without kerning pairs in these fonts: the hinted advances add up.
    FT_Pos x = 0;
    for (std::size_t i = 0; i < line.size();) x += Advance(*face, FT_Get_Char_Index(face->face, NextCodePoint(line, i)));
    return static_cast<float>(CeilPixels(x)) + overhang;
}

float FontMetrics::LineSkip(const std::string& fontFile, int pixelSize) {
    if (pixelSize <= 0) return 0;
    Face* face = FaceFor(fontFile, pixelSize);
    if (!face) return std::ceil(1.17f * static_cast<float>(pixelSize));
    // The height is in font units; y_scale turns it into 64ths of a pixel at the size FaceFor has
    // just set.
    return static_cast<float>(CeilPixels(FT_MulFix(face->face->height, face->face->size->metrics.y_scale)));
}

void FontMetrics::Reset() { Fonts().Clear(); }

}  // namespace engine
