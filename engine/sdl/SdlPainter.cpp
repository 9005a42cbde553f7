/*
 * Paints a frame's items in list order, so later ones cover earlier ones. Paint clears the target,
 * lays the backdrop over the reference screen, then sets each item's clip and hands it to the
 * method for its kind. Item rectangles are in reference coordinates and pass through ViewFit
 * before anything is drawn. Images and tiles use a sprite when the cache has one and become
 * coloured boxes when it doesn't, while texts and labels arrive as textures from the text cache.
 * Textures keep their tint between uses, so it is set again before every copy.
 */
#include "engine/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kLabelSize = 16;  // reference pixels
constexpr Color kBackdrop{0.11f, 0.12f, 0.15f, 1};

// Clamping comes first, so a channel above 1 becomes 255 instead of wrapping round in the byte;
// 0.5 rounds to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
SDL_FRect ToSdl(Rect r) { return {r.x, r.y, r.width, r.height}; }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Brightness by the Rec. 601 weights, which add up to 1: white gives 1, pure green 0.587, pure red
// 0.299.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
Color Grey(Color c) {
    float l = Luminance(c);
    return {l, l, l, c.a};
}
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Near-black ink on bright colours, white on the rest: pure green (0.587) gets dark ink, pure red
// (0.299) white. The ink takes the box's alpha, so both fade together.
Color InkOn(Color c) { return Luminance(c) > 0.55f ? Color{0.05f, 0.05f, 0.05f, c.a} : Color{1, 1, 1, c.a}; }

// The last part of a resource path: what a box shows of its sprite's name.
std::string ShortName(const std::string& name) {
    auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The modulation stays on the texture, and one texture may serve many items. Even a plain white
// item must call this, or it would show the previous item's colour.
void Tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
}
}  // namespace

void SdlPainter::Paint(const std::vector<DrawItem>& items, const ViewFit& fit) {
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    // The clear ignores clipping and covers the whole target; what the backdrop then leaves
    // uncovered stays as the black bars.
    SDL_RenderClear(mRenderer);
    Fill(ToSdl(fit.ToWindow(Screen::ReferenceRect())), kBackdrop);
    for (const DrawItem& item : items) {
        SetClip(item.clip, fit);
        switch (item.kind) {
            case DrawItem::Kind::Image: PaintImage(item, fit); break;
            case DrawItem::Kind::Text: PaintText(item, fit); break;
            case DrawItem::Kind::Tile: PaintTile(item, fit); break;
            case DrawItem::Kind::Figure: PaintFigure(item, fit); break;
        }
    }
    // Leaves no clip behind for whatever is drawn next with this renderer.
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mTexts.EndFrame();
}

void SdlPainter::SetClip(const std::optional<Rect>& clip, const ViewFit& fit) {
    if (!clip) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Position is rounded down and size up, each on its own: x 10.6 with width 5.2 gives pixels 10
    // to 15. A clip thinner than a pixel still lets one pixel through.
    Rect w = fit.ToWindow(*clip);
    SDL_Rect r{static_cast<int>(std::floor(w.x)), static_cast<int>(std::floor(w.y)),
               std::max(1, static_cast<int>(std::ceil(w.width))), std::max(1, static_cast<int>(std::ceil(w.height)))};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlPainter::PaintImage(const DrawItem& item, const ViewFit& fit) {
    SDL_FRect dst = ToSdl(fit.ToWindow(item.rect));
    float fill = std::clamp(item.fill, 0.0f, 1.0f);
    // Nothing is drawn at zero fill; without this the one-column minimum of the source below would
    // still be asked for.
    if (fill <= 0) return;
    dst.w *= fill;

    if (SDL_Texture* texture = item.name.empty() ? nullptr : mSprites.Get(item.name, item.greyed)) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // The source is cut by the same share as the destination, so a partly filled bar is
        // cropped from the right and not squeezed: a 200 pixel wide sprite at fill 0.25 shows its
        // left 50 columns in a quarter of the box.
        SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(w * fill))), h};
        Tint(texture, item.color);
        SDL_RenderCopyF(mRenderer, texture, &src, &dst);
        return;
    }
    Color color = item.color;
    if (!item.name.empty()) color = Times(ColorForName(item.name), color);
    // Greying follows the tint here, so the box loses all its colour. A sprite instead gets the
    // flag through the cache lookup and is tinted afterwards.
    if (item.greyed) color = Grey(color);
    Fill(dst, color);
    // An image without a name is meant as a plain rectangle, so it gets neither rim nor label.
    if (item.name.empty()) return;
    Outline(dst, Darker(color, 0.6f));
    // In the corner, out of the way of what the box holds.
    float size = std::min(kLabelSize * fit.scale, dst.h * 0.6f);
    // The text is at most 60% of the box's height and is left out below 6 pixels: at scale 0.5, a
    // box 12 high gets 7.2, one 9 high would get 5.4 and stays blank. The width is the one already
    // cut by the fill.
    if (size >= 6) PaintLabel(ShortName(item.name), {dst.x + 3, dst.y + 2}, {0, 0}, size, dst.w - 6, InkOn(color), false);
}

void SdlPainter::PaintText(const DrawItem& item, const ViewFit& fit) {
    Rect box = fit.ToWindow(item.rect);
    // Both count 0, 1, 2 for start, middle and end; half of that is the share of the free space
    // put before the text.
    int column = 0, row = 0;
    switch (item.alignment) {
        case Text::Alignment::UpperLeft: break;
        case Text::Alignment::UpperCenter: column = 1; break;
        case Text::Alignment::UpperRight: column = 2; break;
        case Text::Alignment::MiddleLeft: row = 1; break;
        case Text::Alignment::MiddleCenter: column = row = 1; break;
        case Text::Alignment::MiddleRight: column = 2, row = 1; break;
        case Text::Alignment::LowerLeft: row = 2; break;
        case Text::Alignment::LowerCenter: column = 1, row = 2; break;
        case Text::Alignment::LowerRight: column = row = 2; break;
    }
    // The cast needs SdlTexts::Align to count its values in the same order as column.
    auto align = static_cast<SdlTexts::Align>(column);
    int pixelSize = static_cast<int>(std::lround(item.fontSize * fit.scale));
    // The lines are broken already; the picture only breaks where they do.
    auto picture = mTexts.Get(item.name, pixelSize, item.fontStyle, align, 0, item.label);
    if (!picture.texture) return;
    float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // A text that fits at the reference size may come out a pixel wider at the window's size, where
    // the font's hinting rounds differently: it is drawn narrower rather than over the edge.
    if (item.fits && w > box.width && box.width > 0) {
        // The height must be scaled while w still holds the old width: a 102x20 text in a box 100
        // wide becomes 100 by about 19.6.
        h *= box.width / w;
        w = box.width;
    }
    // With 100 pixels of box and 60 of text, column 1 starts 20 in and column 2 starts 40 in. A
    // text larger than its box gives negative space, so a centred one sticks out equally on both
    // sides.
    SDL_FRect dst{box.x + (box.width - w) * static_cast<float>(column) / 2,
                  box.y + (box.height - h) * static_cast<float>(row) / 2, w, h};
    Tint(picture.texture, item.color);
    SDL_RenderCopyF(mRenderer, picture.texture, nullptr, &dst);
}

void SdlPainter::PaintTile(const DrawItem& item, const ViewFit& fit) {
    SDL_FRect dst = ToSdl(fit.ToWindow(item.rect));
    // Assigning keeps the string's capacity, so once it has held the longest name, building a
    // tile's name allocates nothing.
    mTileSprite.assign("Tile_").append(item.name);
    // A tile carries two colours: tint goes over its picture, color fills the plain cell.
    if (SDL_Texture* texture = mSprites.Get(mTileSprite, false)) {
        Tint(texture, item.tint);
        SDL_RenderCopyF(mRenderer, texture, nullptr, &dst);
        return;
    }
    Fill(dst, item.color);
    Outline(dst, Color{0, 0, 0, 0.25f});
}

void SdlPainter::PaintFigure(const DrawItem& item, const ViewFit& fit) {
    if (item.skeletal) {
        mFigures.Paint(item, fit, mDebugLabels);
        return;
    }
    // An animated stand-in: a diamond in its name's colour.
    SDL_FRect box = ToSdl(fit.ToWindow(item.rect));
    SDL_FPoint c{box.x + box.w / 2, box.y + box.h / 2};
    Color color = Times(ColorForName(item.name), item.color);
    // The top corner is repeated at the end, so the fourth triangle can read rim[i + 1] and the
    // outline closes.
    SDL_FPoint rim[5] = {{c.x, box.y}, {box.x + box.w, c.y}, {c.x, box.y + box.h}, {box.x, c.y}, {c.x, box.y}};
    SDL_Color fill = ToSdl(color);
    // Four triangles of three vertices each, all sharing the centre; they are drawn without an
    // index list, so the centre is stored four times.
    SDL_Vertex fan[12];
    for (int i = 0; i < 4; ++i) {
        fan[i * 3] = {c, fill, {0, 0}};
        fan[i * 3 + 1] = {rim[i], fill, {0, 0}};
        fan[i * 3 + 2] = {rim[i + 1], fill, {0, 0}};
    }
    SDL_RenderGeometry(mRenderer, nullptr, fan, 12, nullptr, 0);
    SDL_Color edge = ToSdl(Darker(color, 0.5f));
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, edge.r, edge.g, edge.b, edge.a);
    SDL_RenderDrawLinesF(mRenderer, rim, 5);
    if (!mDebugLabels) return;
    std::string label = item.label.empty() ? item.name : item.name + "\n" + item.label;
    // Hung by its top centre just below the diamond. It may be twice the figure's width, but at
    // least 80 reference pixels, so a narrow figure's label isn't shrunk until unreadable.
    PaintLabel(label, {c.x, box.y + box.h + 2}, {0.5f, 0}, kLabelSize * fit.scale, std::max(box.w * 2, 80 * fit.scale),
               {1, 1, 1, item.color.a}, true);
}

void SdlPainter::PaintLabel(const std::string& text, SDL_FPoint at, SDL_FPoint anchor, float pixelSize, float maxWidth,
                            Color color, bool plate) {
    auto picture = mTexts.Get("", static_cast<int>(std::lround(pixelSize)), Text::FontStyle::Normal,
                              SdlTexts::Align::Center, 0, text);
    // A box 6 pixels wide or less leaves PaintImage's label no width at all, and it is dropped
    // here.
    if (!picture.texture || maxWidth <= 0) return;
    float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    if (w > maxWidth) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    SDL_FRect dst{at.x - w * anchor.x, at.y - h * anchor.y, w, h};
    // Drawn before the text so it lies beneath it, and its opacity follows the text's alpha so
    // that both fade together.
    if (plate) Fill({dst.x - 3, dst.y - 1, dst.w + 6, dst.h + 2}, Color{0, 0, 0, 0.55f * color.a});
    Tint(picture.texture, color);
    SDL_RenderCopyF(mRenderer, picture.texture, nullptr, &dst);
}

void SdlPainter::Fill(const SDL_FRect& r, Color c) {
    SDL_Color s = ToSdl(c);
    // Opaque fills need no blending, which the software renderer does far faster.
    SDL_SetRenderDrawBlendMode(mRenderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectF(mRenderer, &r);
}

void SdlPainter::Outline(const SDL_FRect& r, Color c) {
    // Blending stays on for rims, since a tile's is only a quarter opaque.
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, s.r, s.g, s.b, s.a);
    SDL_RenderDrawRectF(mRenderer, &r);
}

}  // namespace engine
