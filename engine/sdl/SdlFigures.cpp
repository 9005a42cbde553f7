/*
 * Draws figures with an SDL renderer, each from one DrawItem. Paint converts the item's rectangle
 * to window pixels, then draws from back to front: the ground mark, the figure and, if asked, its
 * label. The figure is a picture if Find can supply one, otherwise a coloured oval with an eye;
 * both take position and lean from StanceOf. Find loads a picture once and keeps it with an
 * all-white copy, which PaintPicture tints for glow, outline and flash. Lookups that gave no
 * picture are kept too, and Missing reports them.
 */
#include "engine/sdl/SdlFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_image.h>

#include "engine/AssetBundles.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
constexpr float kLabelSize = 16;  // reference pixels
constexpr float kPi = 3.14159265358979f;
constexpr int kOvalSides = 28;
// The sides' ground marks: the player's blue, the opponent's red; a figure of no side casts a
// plain shadow.
constexpr Color kPlayerGround{0.25f, 0.6f, 1, 0.55f};
constexpr Color kOpponentGround{1, 0.3f, 0.25f, 0.55f};
constexpr Color kShadow{0, 0, 0, 0.28f};
// The sides' outlines; a figure of no side is outlined dark.
constexpr Color kPlayerEdge{0.2f, 0.5f, 1, 1};
constexpr Color kOpponentEdge{0.9f, 0.15f, 0.1f, 1};
constexpr Color kPlainEdge{0.08f, 0.08f, 0.1f, 1};
constexpr Color kGlow{1, 0.9f, 0.45f, 0.5f};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
// Moves the colour toward b by t but keeps a's alpha, so flashing a faded shape doesn't make it
// opaque.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

Color SideColour(FigureSide side) {
    return side == FigureSide::Player ? kPlayerEdge : side == FigureSide::Opponent ? kOpponentEdge : kPlainEdge;
}

bool SafePart(const std::string& part) {
    // Rejects separators and two dots in a row, so the part stays a plain file name; "a..b" is
    // refused too.
    return part.find('/') == std::string::npos && part.find('\\') == std::string::npos && part.find("..") == std::string::npos;
}

// Where a figure stands and how it is turned, in window pixels.
struct Stance {
    SDL_FPoint feet;  // where the figure's feet are this frame
    float facing;     // 1: right, -1: left
    float degrees;    // clockwise on the screen
};

Stance StanceOf(const DrawItem& item, SDL_FRect box) {
    float facing = item.mirrored ? -1.0f : 1.0f;
    const FigurePose& pose = item.pose;
    // dx and dy are fractions of the box height, dx forward and dy upward, while window y grows
    // downward. Box {100, 50, 40, 80}, mirrored, with dx 0.5 and dy 0.25 puts the feet at x = 120
    // - 40 = 80 and y = 130 - 20 = 110; a lean of 10 becomes -10 degrees.
    return {{box.x + box.w / 2 + facing * pose.dx * box.h, box.y + box.h - pose.dy * box.h}, facing, facing * pose.lean};
}
}  // namespace

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures.
SdlFigures::~SdlFigures() {
    for (auto& [key, picture] : mPictures)
        for (SDL_Texture* texture : {picture.picture, picture.silhouette})
            if (texture) SDL_DestroyTexture(texture);
}

const SdlFigures::Picture* SdlFigures::Find(const std::string& bundle, const std::string& name) {
    std::string key = bundle + '/' + name;
    if (auto it = mPictures.find(key); it != mPictures.end()) return it->second.picture ? &it->second : nullptr;
    std::optional<std::string> path;
    if (!bundle.empty()) path = AssetBundles::FindPicture(bundle, name);
    if (!path && SafePart(name)) path = Resources::FindFile(name + ".png");
    Picture made;
    SDL_Surface* loaded = path ? IMG_Load(path->c_str()) : nullptr;
    if (path && !loaded) Log::Warning("SdlFigures: cannot read '" + *path + "': " + IMG_GetError());
    if (SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
        // Made before the loop below whitens the same pixels; in the other order the picture
        // itself would come out white.
        made.picture = SDL_CreateTextureFromSurface(mRenderer, rgba);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // RGBA32 is byte order R, G, B, A on every machine: white, keeping the alpha.
            auto* px = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x, px += 4) px[0] = px[1] = px[2] = 255;
        }
        SDL_UnlockSurface(rgba);
        // Colour modulation multiplies, so a white texture takes on whatever colour is set while
        // keeping the picture's alpha.
        made.silhouette = SDL_CreateTextureFromSurface(mRenderer, rgba);
        SDL_FreeSurface(rgba);
        for (SDL_Texture* texture : {made.picture, made.silhouette})
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    if (loaded) SDL_FreeSurface(loaded);
    auto& kept = mPictures.emplace(std::move(key), made).first->second;
    return kept.picture ? &kept : nullptr;
}

std::set<std::string> SdlFigures::Missing() const {
    std::set<std::string> missing;
    for (const auto& [key, picture] : mPictures)
        if (!picture.picture) missing.insert(key);
    return missing;
}

void SdlFigures::Paint(const DrawItem& item, const ViewFit& fit, bool labels) {
    Rect r = fit.ToWindow(item.rect);
    SDL_FRect box{r.x, r.y, r.width, r.height};
    float alpha = std::clamp(item.color.a * item.pose.alpha, 0.0f, 1.0f);
    // An almost invisible figure draws nothing at all, its ground mark and label included.
    if (alpha <= 0.001f) return;

    // The ground mark stays where the unit stands while the figure lunges or hops over it.
    SDL_FPoint ground{box.x + box.w / 2, box.y + box.h};
    Color mark = item.side == FigureSide::Player ? kPlayerGround : item.side == FigureSide::Opponent ? kOpponentGround : kShadow;
    Color rim = Faded({mark.r, mark.g, mark.b, 0.9f}, item.side == FigureSide::None ? 0 : alpha);
    // For a box 100 wide the mark is 84 by 24, centred on the box's bottom edge and not turned
    // with the pose.
    Oval(ground, box.w * 0.42f, box.w * 0.12f, ground, 0, Faded(mark, alpha), item.side == FigureSide::None ? nullptr : &rim);

    if (const Picture* picture = item.skeletal && !item.name.empty() ? Find(item.bundle, item.name) : nullptr)
        PaintPicture(*picture, item, box, alpha);
    else
        PaintShape(item, box, alpha);
    if (labels) PaintLabel(item, box, fit, alpha);
}

void SdlFigures::PaintPicture(const Picture& picture, const DrawItem& item, SDL_FRect box, float alpha) {
    int tw = 1, th = 1;
    SDL_QueryTexture(picture.picture, nullptr, nullptr, &tw, &th);
    // The picture fits the figure's box whole, standing on its bottom edge.
    float fit = std::min(box.w / static_cast<float>(std::max(tw, 1)), box.h / static_cast<float>(std::max(th, 1)));
    // A 200 by 400 picture in an 80 by 100 box gets fit min(0.4, 0.25) = 0.25, so 50 by 100. The
    // pose's stretch comes after that and may exceed the box.
    float w = static_cast<float>(tw) * fit * item.pose.scaleX, h = static_cast<float>(th) * fit * item.pose.scaleY;
    Stance stance = StanceOf(item, box);
    SDL_FRect dst{stance.feet.x - w / 2, stance.feet.y - h, w, h};
    // SDL takes the pivot relative to the target rectangle: this is the middle of its bottom edge,
    // the feet.
    SDL_FPoint pivot{w / 2, h};
    SDL_RendererFlip flip = item.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    auto draw = [&](SDL_Texture* texture, Color c, const SDL_FRect& at, const SDL_FPoint& about) {
        if (!texture) return;
        // These settings stay on the texture, and the silhouette is drawn several times in
        // different colours, so each draw sets them anew.
        SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(texture, Byte(c.a));
        SDL_RenderCopyExF(mRenderer, texture, nullptr, &at, stance.degrees, &about, flip);
    };
    if (item.pose.glow > 0) {
        // A swelling halo behind it: its silhouette, larger and golden, turned about the same feet.
        float grow = 1 + 0.25f * item.pose.glow;
        // Grown about the figure's middle: with h 100 and glow 1 the halo is 125 high, from 112.5
        // above the feet to 12.5 below. Its pivot, 62.5 + 50 = 112.5 down from its top, is
        // therefore still the feet.
        SDL_FRect halo{stance.feet.x - w * grow / 2, stance.feet.y - h / 2 - h * grow / 2, w * grow, h * grow};
        draw(picture.silhouette, Faded(kGlow, item.pose.glow * alpha), halo, {halo.w / 2, halo.h / 2 + h / 2});
    }
    // An outline in its side's colour keeps it readable on any ground and tells the sides apart:
    // its silhouette, shifted a little each way, under it.
    float edge = std::max(1.0f, box.h * 0.025f);
    Color outline = Faded(SideColour(item.side), 0.9f * alpha);
    // Eight copies, 45 degrees apart. The pivot moves along with each rectangle, so a leaning copy
    // keeps its angle and is merely shifted.
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        SDL_FRect shifted{dst.x + edge * std::cos(a), dst.y + edge * std::sin(a), dst.w, dst.h};
        draw(picture.silhouette, outline, shifted, pivot);
    }
    draw(picture.picture, {item.color.r, item.color.g, item.color.b, alpha}, dst, pivot);
    // A flash lights it toward white: the silhouette over it.
    if (item.pose.flash > 0) draw(picture.silhouette, {1, 1, 1, 0.8f * item.pose.flash * alpha}, dst, pivot);
}

void SdlFigures::PaintShape(const DrawItem& item, SDL_FRect box, float alpha) {
    Color look = ColorForName(item.name);
    Color fill{look.r * item.color.r, look.g * item.color.g, look.b * item.color.b, alpha};
    // At full flash a channel of 0.5 goes to 0.5 + 0.5 * 0.8 = 0.9.
    fill = Mix(fill, Color::White(), 0.8f * item.pose.flash);
    Stance stance = StanceOf(item, box);
    float rx = box.w / 2 * item.pose.scaleX, ry = box.h / 2 * item.pose.scaleY;
    SDL_FPoint centre{stance.feet.x, stance.feet.y - ry};
    if (item.pose.glow > 0) {
        float grow = 1 + 0.3f * item.pose.glow;
        Oval(centre, rx * grow, ry * grow, stance.feet, stance.degrees, Faded(kGlow, item.pose.glow * alpha));
    }
    Color edge{fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, alpha};
    Oval(centre, rx, ry, stance.feet, stance.degrees, fill, &edge);
    // An eye on the side it faces, so a shape shows where it looks.
    SDL_FPoint eye{centre.x + stance.facing * rx * 0.45f, centre.y - ry * 0.3f};
    // Turned about the feet like the body, so it keeps its place on a leaning shape. Both radii
    // use rx, which keeps it round.
    Oval(eye, rx * 0.12f, rx * 0.12f, stance.feet, stance.degrees, {0.08f, 0.08f, 0.1f, alpha});
}

void SdlFigures::PaintLabel(const DrawItem& item, SDL_FRect box, const ViewFit& fit, float alpha) {
    std::string text = item.label.empty() ? item.name : item.name + "\n" + item.label;
    auto picture = mTexts.Get("", static_cast<int>(std::lround(kLabelSize * fit.scale)), Text::FontStyle::Normal,
                              SdlTexts::Align::Center, 0, text);
    if (!picture.texture) return;
    float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    float most = std::max(box.w * 2, 80 * fit.scale);
    if (w > most) {
        // The height must shrink before w is overwritten: 300 by 30 with most at 200 becomes 200
        // by 20.
        h *= most / w;
        w = most;
    }
    // Placed from the box, not the stance, so the pose doesn't move it.
    SDL_FRect dst{box.x + box.w / 2 - w / 2, box.y + box.h + 2, w, h};
    SDL_Color plate = ToSdl({0, 0, 0, 0.55f * alpha});
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, plate.r, plate.g, plate.b, plate.a);
    SDL_FRect back{dst.x - 3, dst.y - 1, dst.w + 6, dst.h + 2};
    SDL_RenderFillRectF(mRenderer, &back);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, Byte(alpha));
    SDL_RenderCopyF(mRenderer, picture.texture, nullptr, &dst);
}

void SdlFigures::Oval(SDL_FPoint centre, float rx, float ry, SDL_FPoint pivot, float degrees, Color fill,
                      const Color* rim) {
    float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    auto turn = [&](float x, float y) {
        float dx = x - pivot.x, dy = y - pivot.y;
        // With y pointing down, positive degrees turn clockwise, as in SDL_RenderCopyExF: at 90, a
        // point 10 above the pivot lands 10 to its right.
        return SDL_FPoint{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
    };
    SDL_FPoint points[kOvalSides + 1];
    for (int i = 0; i <= kOvalSides; ++i) {
        float t = static_cast<float>(i) / kOvalSides * 2 * kPi;
        // Starts at the top and goes clockwise; the extra last point meets the first and closes
        // the rim.
        points[i] = turn(centre.x + rx * std::sin(t), centre.y - ry * std::cos(t));
    }
    SDL_Color f = ToSdl(fill);
    SDL_FPoint middle = turn(centre.x, centre.y);
    SDL_Vertex fan[kOvalSides * 3];
    for (int i = 0; i < kOvalSides; ++i) {
        // Each side gives a triangle from the middle to two neighbouring points: 28 * 3 = 84
        // vertices, with no index list.
        fan[i * 3] = {middle, f, {0, 0}};
        fan[i * 3 + 1] = {points[i], f, {0, 0}};
        fan[i * 3 + 2] = {points[i + 1], f, {0, 0}};
    }
    SDL_RenderGeometry(mRenderer, nullptr, fan, kOvalSides * 3, nullptr, 0);
    if (!rim) return;
    SDL_Color e = ToSdl(*rim);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, e.r, e.g, e.b, e.a);
    SDL_RenderDrawLinesF(mRenderer, points, kOvalSides + 1);
}

}  // namespace engine
