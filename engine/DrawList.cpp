/*
 * Walks the live object trees and flattens them into the list of items a presenter draws. The walk
 * carries the nearest canvas and the current clip rectangle down each branch, and the Add methods
 * turn what they meet into items with screen rectangles, one bucket per layer. Each item passes
 * Visible once its rectangle and final colour are known, so whatever cannot show is dropped early.
 * Finish then sorts the buckets and moves them into one list, which leaves the collector spent.
 * Without a main camera, only screen canvases yield items.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Selectable.h"
#include "engine/Skeleton.h"
#include "engine/TextLayout.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tilemap.h"
#include "engine/World.h"

namespace engine {
namespace {
// How a control that is not interactable tints its own image.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 10 misses one that starts at x 10.
bool Overlaps(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Takes two opposite corners in either order, so a negative scale that swaps them still gives a
// positive size: (5, 1) and (2, 7) give x 2, y 1, width 3, height 6. Depth is ignored.
Rect Bounds(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A figure's box before its scale: its own touch box, else its parent's (a unit's root holds it).
Vector2 FigureSize(GameObject& object, Vector2* offset) {
    Collider2D* collider = object.GetComponent<Collider2D>();
    if (!collider && object.Parent()) collider = object.Parent()->GetComponent<Collider2D>();
    // With no collider on the object or its parent the box is one unit square, and `offset` keeps
    // whatever the caller put there.
    if (!collider) return {1, 1};
    if (offset) *offset = collider->offset;
    // Any shape other than a box is measured by its radius, as the square around the circle:
    // radius 0.5 gives 1 by 1.
    return collider->shape == Collider2D::Shape::Box ? collider->size : Vector2{collider->radius * 2, collider->radius * 2};
}

// What a skeleton shows: its picture, side, tint and facing, and the pose of the animation it
// plays on its first track.
void Dress(DrawItem& item, const Skeleton& skeleton, float scaleX) {
    // Without a picture the name set by the caller stays, so callers must set it before calling
    // Dress.
    if (!skeleton.picture.empty()) {
        item.name = skeleton.picture;
        item.bundle = skeleton.pictureBundle;
    }
    item.side = skeleton.side;
    item.mirrored = scaleX > 0;
    item.color = skeleton.color;
    auto entry = skeleton.GetCurrent(0);
    if (!entry || !entry->animation) return;
    item.label = entry->Name();
    std::optional<float> strike;
    // The events are not assumed to be in time order: events at 0.4 and 0.25 give a strike at
    // 0.25, and an animation without events leaves it empty.
    for (const auto& event : entry->animation->events)
        if (!strike || event.time < *strike) strike = event.time;
    item.pose = FigureMotion::Pose(entry->Name(), entry->trackTime, entry->Duration(), entry->loop, strike);
}

class Collector {
public:
    explicit Collector(Camera* camera) : mCamera(camera) {}

    // `canvas` and `clip` are passed by value, so a change made for one branch never reaches its
    // siblings. An object is added before its children, which therefore draw over it where the
    // sort orders are equal.
    void Walk(GameObject& object, Canvas* canvas, std::optional<Rect> clip) {
        if (object.IsDestroyed() || !object.ActiveSelf()) return;
        if (auto* own = object.GetComponent<Canvas>()) {
            if (!own->Enabled()) return;
            canvas = own;
        }
        if (canvas) {
            AddGraphics(object, *canvas, clip);
            AddCanvasFigure(object, *canvas, clip);
            // The clip narrows only after the object's own graphics were added, so a scroll view's
            // own background is not cut by its viewport. Inside another scroll view, only the area
            // common to both viewports remains.
            if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
                if (auto view = scroll->ClipRect()) clip = clip ? Rect::Intersect(*clip, *view) : *view;
        } else {
            AddTiles(object);
            AddSprites(object);
            AddFigure(object);
        }
        for (auto& child : std::vector(object.Children())) Walk(*child, canvas, clip);
    }

    std::vector<DrawItem> Finish() {
        // A figure's draw order first; among equal orders those further up the ground stand behind
        // those nearer the bottom.
        std::stable_sort(mFigures.begin(), mFigures.end(), [](const DrawItem& a, const DrawItem& b) {
            // `y` is the lower edge and grows upwards: of two figures with equal order at y 300
            // and y 120, the one at 300 is drawn first and the one at 120 covers it.
            return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.rect.y > b.rect.y;
        });
        // The sort must be stable: entries of equal order keep the order of the walk, which puts
        // parents behind their children.
        std::stable_sort(mScreen.begin(), mScreen.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::stable_sort(mSprites.begin(), mSprites.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<DrawItem> out;
        out.reserve(mTiles.size() + mSprites.size() + mFigures.size() + mWorldUi.size() + mScreen.size());
        // Screen canvases ordered below 0 lie behind the world (a battle's background picture).
        auto firstInFront = std::find_if(mScreen.begin(), mScreen.end(), [](auto& entry) { return entry.first >= 0; });
        // Splitting at one point relies on the sort above. With orders -5, 0 and 3, the first goes
        // out before the tiles and the other two after the world canvases.
        for (auto it = mScreen.begin(); it != firstInFront; ++it) out.push_back(std::move(it->second));
        for (auto& item : mTiles) out.push_back(std::move(item));
        for (auto& [order, item] : mSprites) out.push_back(std::move(item));
        for (auto* part : {&mFigures, &mWorldUi})
            for (auto& item : *part) out.push_back(std::move(item));
        for (auto it = firstInFront; it != mScreen.end(); ++it) out.push_back(std::move(it->second));
        return out;
    }

private:
    // Expects the final colour and rectangle. An item must touch both the screen and its clip, if
    // it has one; partly hidden items are kept whole, with the clip left for the drawing side to
    // apply.
    bool Visible(const DrawItem& item) const {
        if (item.color.a <= 0.001f || item.rect.width <= 0 || item.rect.height <= 0) return false;
        if (!Overlaps(item.rect, Screen::ReferenceRect())) return false;
        return !item.clip || Overlaps(item.rect, *item.clip);
    }

    void AddGraphics(GameObject& object, Canvas& canvas, const std::optional<Rect>& clip) {
        auto graphics = object.GetComponents<Graphic>();
        if (graphics.empty()) return;
        auto* rt = object.GetComponent<RectTransform>();
        if (!rt) return;
        // The root canvas decides between world and screen, while the sort order further down
        // comes from the nearest canvas, so a nested canvas can be ordered on its own.
        Canvas* root = canvas.RootCanvas();
        bool inWorld = root->renderMode == Canvas::RenderMode::World;
        if (inWorld && !mCamera) return;
        float alpha = CanvasGroup::EffectiveAlpha(object);
        Rect rect = rt->ScreenRect();
        auto* selectable = object.GetComponent<Selectable>();
        bool disabled = selectable && !selectable->IsInteractable();
        for (auto* g : graphics) {
            if (!g->IsActiveAndEnabled()) continue;
            // A graphic that is neither an image nor a text keeps the default kind and an empty
            // name, and so shows as a plain box in its colour.
            DrawItem item;
            item.rect = rect;
            item.clip = clip;
            item.color = g->color;
            if (auto* image = dynamic_cast<Image*>(g)) {
                item.name = image->sprite;
                item.greyed = image->greyed;
                if (image->type == Image::Type::Filled) item.fill = image->FillAmount();
                // Only images on the control's own object are tinted; its texts and child objects
                // keep their colours. A white image turns to 0.78 grey at alpha 0.5, and a group
                // alpha of 0.5 then brings it to 0.25.
                if (disabled)
                    item.color = {item.color.r * kDisabledTint.r, item.color.g * kDisabledTint.g,
                                  item.color.b * kDisabledTint.b, item.color.a * kDisabledTint.a};
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.empty()) continue;
                item.kind = DrawItem::Kind::Text;
                item.name = text->font;
                const TextLines& lines = text->Lines();
                item.label = lines.Joined();
                item.fits = lines.fits;
                Vector2 size = rt->Size();
                // Converts the font size from the rectangle's own units to screen pixels: a text
                // 200 wide that covers 100 on screen turns size 24 into 12. Height stands in when
                // the width is zero, which avoids dividing by it.
                float scale = size.x != 0 ? rect.width / std::abs(size.x) : size.y != 0 ? rect.height / std::abs(size.y) : 1;
                item.fontSize = static_cast<float>(lines.fontSize) * scale;
                item.alignment = text->alignment;
                item.fontStyle = text->fontStyle;
            }
            item.color.a *= alpha;
            if (!Visible(item)) continue;
            if (inWorld)
                mWorldUi.push_back(std::move(item));
            else
                mScreen.emplace_back(canvas.EffectiveSortOrder(), std::move(item));
        }
    }

    // A skeletal figure placed in an interface (the lobby's shaman): drawn with the screen canvas,
    // at its offset from the nearest interface rectangle above it, its touch box (that of its
    // object or of its parent) scaled as the figure is.
    void AddCanvasFigure(GameObject& object, Canvas& canvas, const std::optional<Rect>& clip) {
        auto* skeleton = object.GetComponent<Skeleton>();
        if (!skeleton || !skeleton->IsActiveAndEnabled() || object.GetComponent<RectTransform>()) return;
        if (canvas.RootCanvas()->renderMode == Canvas::RenderMode::World) return;
        GameObject* anchor = object.Parent();
        while (anchor && !anchor->GetComponent<RectTransform>()) anchor = anchor->Parent();
        if (!anchor) return;
        Rect at = anchor->GetComponent<RectTransform>()->ScreenRect();
        // The distance is taken from the anchor's position but applied to the centre of its
        // rectangle below, one unit counting as one reference pixel.
        Vector3 offset = object.transform().Position() - anchor->transform().Position();
        Vector3 scale = object.transform().LossyScale();
        Vector2 size = FigureSize(object, nullptr);
        DrawItem item;
        item.kind = DrawItem::Kind::Figure;
        item.name = object.Name();
        item.skeletal = true;
        item.clip = clip;
        Dress(item, *skeleton, scale.x);
        // Must follow Dress, which overwrites the colour with the skeleton's tint.
        item.color.a *= CanvasGroup::EffectiveAlpha(object);
        float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
        // Centres the box on the shifted point: an anchor at (100, 50) sized 200 by 100, an offset
        // of (10, 0) and a 40 by 60 figure give x 190, y 70.
        item.rect = {at.x + at.width / 2 + offset.x - w / 2, at.y + at.height / 2 + offset.y - h / 2, w, h};
        if (Visible(item)) mScreen.emplace_back(canvas.EffectiveSortOrder(), std::move(item));
    }

    void AddTiles(GameObject& object) {
        if (!mCamera) return;
        for (auto* map : object.GetComponents<Tilemap>()) {
            if (!map->IsActiveAndEnabled() || map->color.a <= 0.001f) continue;
            Vector3 scale = map->transform().LossyScale();
            // The layer's scale goes into the cell size, so the far corner computed below lies one
            // scaled cell from the near one.
            Vector3 cell = map->cellSize.Scaled(scale);
            for (Vector3Int c : map->UsedCells()) {
                Vector3 corner = map->CellToWorld(c);
                DrawItem item;
                item.kind = DrawItem::Kind::Tile;
                item.name = map->GetTile(c);
                item.rect = Bounds(mCamera->WorldToScreenPoint(corner),
                                   mCamera->WorldToScreenPoint(corner + Vector3{cell.x, cell.y, 0}));
                Color look = ColorForName(item.name);
                item.color = {look.r * map->color.r, look.g * map->color.g, look.b * map->color.b, map->color.a};
                item.tint = map->color;
                if (Visible(item)) mTiles.push_back(std::move(item));
            }
        }
    }

    void AddSprites(GameObject& object) {
        if (!mCamera) return;
        for (auto* sprite : object.GetComponents<SpriteRenderer>()) {
            if (!sprite->IsActiveAndEnabled()) continue;
            Rect r = sprite->WorldRect();
            DrawItem item;
            item.name = sprite->sprite;
            item.color = sprite->color;
            item.rect = Bounds(mCamera->WorldToScreenPoint({r.x, r.y, 0}),
                               mCamera->WorldToScreenPoint({r.x + r.width, r.y + r.height, 0}));
            if (Visible(item)) mSprites.emplace_back(sprite->sortingOrder, std::move(item));
        }
    }

    void AddFigure(GameObject& object) {
        if (!mCamera) return;
        auto* skeleton = object.GetComponent<Skeleton>();
        bool skeletal = skeleton && skeleton->IsActiveAndEnabled();
        auto* animator = object.GetComponent<Animator>();
        // An animator on an interface object animates the interface, on a camera its shake, on a tile
        // layer its blink: none of them is a figure.
        bool animated = animator && animator->IsActiveAndEnabled() && !object.GetComponent<RectTransform>() &&
                        !object.GetComponent<Camera>() && !object.GetComponent<Tilemap>();
        if (!skeletal && !animated) return;

        DrawItem item;
        item.kind = DrawItem::Kind::Figure;
        item.name = object.Name();
        item.skeletal = skeletal;
        // Without a mesh renderer the order stays 0, and the figure sorts among the others by
        // height alone.
        if (auto* renderer = object.GetComponent<MeshRenderer>()) item.sortingOrder = renderer->sortingOrder;
        Vector3 scale = object.transform().LossyScale();
        if (skeletal) {
            Dress(item, *skeleton, scale.x);
        } else {
            item.color = Color::White();
            item.label = animator->GetCurrentAnimatorStateInfo().name;
        }

        Vector2 offset, size{1, 1};
        // A skeletal figure may borrow its parent's box. An animated one uses only a collider of
        // its own, else the unit square.
        if (skeletal || object.GetComponent<Collider2D>()) size = FigureSize(object, &offset);
        // The offset keeps the sign of the scale, so the box moves over when the figure is
        // flipped, while the half size uses absolute values: scale -2 with offset 0.5 shifts the
        // centre 1 to the left.
        Vector3 center = object.transform().Position() + Vector3{offset.x * scale.x, offset.y * scale.y, 0};
        Vector3 half{size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2, 0};
        item.rect = Bounds(mCamera->WorldToScreenPoint(center - half), mCamera->WorldToScreenPoint(center + half));
        if (Visible(item)) mFigures.push_back(std::move(item));
    }

    Camera* mCamera;
    std::vector<DrawItem> mTiles, mFigures, mWorldUi;
    std::vector<std::pair<int, DrawItem>> mSprites;
    std::vector<std::pair<int, DrawItem>> mScreen;
};
}  // namespace

std::vector<DrawItem> CollectDrawList(World& world) {
    Collector collector(Camera::Main());
    // Scene roots are walked first, so at equal sort orders the persistent objects' interface
    // draws over the scene's.
    for (auto* roots : {&world.sceneRoots, &world.persistentRoots})
        for (auto& root : std::vector(*roots)) collector.Walk(*root, nullptr, std::nullopt);
    return collector.Finish();
}

Color ColorForName(std::string_view name) {
    uint32_t h = 2166136261u;
    // An FNV-1a hash; the unsigned arithmetic wraps by design, and the same bytes give the same
    // colour in every run.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    float hue = static_cast<float>(h % 360) / 60.0f;
    float s = 0.45f + static_cast<float>((h >> 9) % 20) / 100.0f, v = 0.8f;
    // Converts hue, saturation and value to RGB. A remainder of 90 gives hue 1.5; with s 0.5, c
    // and m are 0.4 and x is 0.2, so case 1 yields (0.6, 0.8, 0.4).
    float c = v * s, x = c * (1 - std::abs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

}  // namespace engine
