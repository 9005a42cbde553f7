/*
 * Checks the flat list of items that CollectDrawList makes from a scene: what appears, in which
 * order, and with what rectangle, colour, text and pose. Each test builds objects with the
 * fixture's helpers, then compares Names() for order or Items() for details. List order is drawing
 * order, from back to front. Interface items need a canvas above them, while figures and tiles of
 * the world need a main camera. The expected numbers assume a reference screen of 720x1280 with
 * the world's origin at its centre, (360, 640).
 */
#include "engine/DrawList.h"

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Collider2D.h"
#include "engine/Text.h"
#include "engine/Tilemap.h"

using namespace engine;

namespace {
class DrawListTest : public EngineTest {
protected:
    // The root has a RectTransform so that children can be laid out against it.
    GameObjectPtr MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto c = GameObject::Create(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>()->sortOrder = sortOrder;
        return c;
    }
    // An image named after its sprite, `w`x`h` with its lower-left corner at (x, y) in the parent.
    Image* MakeImage(GameObject* parent, const std::string& sprite, float x = 10, float y = 10, float w = 100,
                     float h = 50) {
        auto o = GameObject::Create(sprite, parent);
        auto* r = o->AddComponent<RectTransform>();
        // With anchors and pivot all at the lower-left corner, the anchored position is the corner
        // itself, so the expected rectangles can be read straight from the arguments.
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->sizeDelta = {w, h};
        r->SetAnchoredPosition({x, y});
        auto* image = o->AddComponent<Image>();
        image->sprite = sprite;
        return image;
    }
    // The camera stays at the origin, so a world point (x, y) lands at (360 + 128x, 640 + 128y).
    GameObjectPtr MakeCamera() {
        auto cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 128 reference pixels a unit
        return cam;
    }
    // The list is collected anew at each call, so a test can change the scene and ask again.
    std::vector<DrawItem> Items() { return CollectDrawList(eng.world()); }
    // What the name holds depends on the item: the sprite of an image, the font of a text, the
    // tile's name, or a figure's picture or else its object.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto& item : Items()) names.push_back(item.name);
        return names;
    }
};

// An Animator by itself makes its object a figure, even without a controller, as the unit shows.
// One beside a Camera or a Tilemap must not, or a stray figure would be drawn for it.
TEST_F(DrawListTest, ACamerasOrATileLayersAnimatorIsNoFigure) {
    auto cam = MakeCamera();
    cam->AddComponent<Animator>();
    auto layer = GameObject::Create("Create");
    layer->AddComponent<Tilemap>();
    layer->AddComponent<Animator>();
    auto unit = GameObject::Create("Unit");
    unit->AddComponent<Animator>();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Unit"}));
}

// The world is slotted in between the canvases: order -100 is drawn before it and order 0 after
// it, so zero already counts as in front.
TEST_F(DrawListTest, ScreenCanvasesOrderedBelowZeroLieBehindTheWorld) {
    auto cam = MakeCamera();
    auto background = MakeCanvas("Background", -100);
    MakeImage(background.get(), "sky");
    auto tile = GameObject::Create("Tile");
    auto* sprite = tile->AddComponent<SpriteRenderer>();
    sprite->sprite = "ground";
    auto front = MakeCanvas("Screen", 0);
    MakeImage(front.get(), "button");
    EXPECT_EQ(Names(), (std::vector<std::string>{"sky", "ground", "button"}));
}

// The top canvas is created first and still comes later in the list, so sort order beats creation
// order. Within a canvas an object comes before its children, and those before its next sibling.
TEST_F(DrawListTest, ScreenCanvasesStackBySortOrderAndKeepDrawingOrderWithin) {
    auto top = MakeCanvas("Top", 5);
    auto bottom = MakeCanvas("Bottom", -1);
    auto* parent = MakeImage(top.get(), "top.parent");
    MakeImage(&parent->gameObject(), "top.child");
    MakeImage(top.get(), "top.sibling");
    MakeImage(bottom.get(), "bottom.only");
    // A nested canvas that sorts itself goes above everything else.
    auto nested = GameObject::Create("Nested", bottom.get());
    nested->AddComponent<RectTransform>();
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // The override frees the nested canvas from its parent's place: it sorts by its own 9, above
    // the 5 of the top canvas, although its parent sorts at -1.
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortOrder = 9;
    MakeImage(nested.get(), "nested");

    EXPECT_EQ(Names(), (std::vector<std::string>{"bottom.only", "top.parent", "top.child", "top.sibling", "nested"}));
}

// Each image but the first is hidden for a different reason, so an extra name in the result tells
// which rule failed.
TEST_F(DrawListTest, OnlyLiveObjectsShow) {
    auto canvas = MakeCanvas("Canvas");
    MakeImage(canvas.get(), "shown");
    auto* hiddenParent = MakeImage(canvas.get(), "inactive");
    MakeImage(&hiddenParent->gameObject(), "under.inactive");
    // The child stays active itself and must vanish because its parent is inactive.
    hiddenParent->gameObject().SetActive(false);
    MakeImage(canvas.get(), "disabled.graphic")->SetEnabled(false);
    auto off = MakeCanvas("Off");
    MakeImage(off.get(), "under.disabled.canvas");
    off->GetComponent<Canvas>()->SetEnabled(false);
    // Its left edge at x = 2000 is far beyond the 720 pixel width, so it is left out of the list
    // altogether.
    MakeImage(canvas.get(), "off.screen", 2000, 10);
    auto loose = GameObject::Create("NoCanvas");
    MakeImage(loose.get(), "outside.any.canvas");

    EXPECT_EQ(Names(), std::vector<std::string>{"shown"});
}

// Five items are expected, in the order of creation. The image under the group with alpha 0 is
// dropped instead of being listed as transparent, so it takes no index.
TEST_F(DrawListTest, ImagesCarryGroupAlphaFillAndGreying) {
    auto canvas = MakeCanvas("Canvas");
    auto groupObject = GameObject::Create("Group", canvas.get());
    groupObject->AddComponent<RectTransform>()->Stretch();
    groupObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* faded = MakeImage(groupObject.get(), "faded");
    faded->color.a = 0.8f;
    auto* bar = MakeImage(canvas.get(), "bar");
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.25f);
    MakeImage(canvas.get(), "simple")->SetFillAmount(0.25f);  // only a filled image fills
    MakeImage(canvas.get(), "greyed")->greyed = true;
    auto* off = MakeImage(canvas.get(), "unavailable");
    // The button sits on the image's own object and is switched off, which has to dim the image.
    off->gameObject().AddComponent<Button>()->interactable = false;
    auto invisible = GameObject::Create("Invisible", canvas.get());
    invisible->AddComponent<RectTransform>()->Stretch();
    invisible->AddComponent<CanvasGroup>()->alpha = 0;
    MakeImage(invisible.get(), "transparent");

    auto items = Items();
    ASSERT_EQ(items.size(), 5u);
    // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[1].fill, 0.25f);
    // The amount of 0.25 set on the simple image is ignored, so it counts as full.
    EXPECT_FLOAT_EQ(items[2].fill, 1.0f);
    EXPECT_TRUE(items[3].greyed);
    EXPECT_FALSE(items[2].greyed);
    // The exact tint is left open; the image only has to be darker and more transparent than
    // normal.
    EXPECT_LT(items[4].color.r, 1.0f);
    EXPECT_LT(items[4].color.a, 1.0f);
}

TEST_F(DrawListTest, TextsCarryTheirWordsFontAndScaledSize) {
    auto canvas = MakeCanvas("Canvas");
    auto* host = MakeImage(canvas.get(), "panel", 0, 0, 200, 100);
    // The scale on the panel has to reach the label inside it: the 200x100 area becomes 400x200,
    // and the font size 20 becomes 40.
    host->gameObject().transform().localScale = {2, 2, 1};
    auto label = GameObject::Create("Label", &host->gameObject());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "Hello";
    text->font = "Font/Main";
    text->fontSize = 20;
    text->alignment = Text::Alignment::LowerRight;
    auto blank = GameObject::Create("Blank", canvas.get());
    blank->AddComponent<RectTransform>()->Stretch();
    // A text without words adds no item, so the list holds just the panel and the label.
    blank->AddComponent<Text>();

    auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    const DrawItem& t = items[1];
    EXPECT_EQ(t.kind, DrawItem::Kind::Text);
    EXPECT_EQ(t.label, "Hello");
    EXPECT_EQ(t.name, "Font/Main");
    EXPECT_FLOAT_EQ(t.fontSize, 40);
    EXPECT_EQ(t.alignment, Text::Alignment::LowerRight);
    EXPECT_EQ(t.rect, (Rect{0, 0, 400, 200}));
}

// The rows are placed relative to the view, whose area on the screen runs from y = 100 to 300. The
// inner row covers 250 to 350, so it is kept and clipped; the other starts at 500 and is dropped.
TEST_F(DrawListTest, ScrollContentIsClippedToTheViewport) {
    auto canvas = MakeCanvas("Canvas");
    auto* view = MakeImage(canvas.get(), "view", 100, 100, 300, 200);
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    auto* inside = MakeImage(&view->gameObject(), "row.inside", 0, 150, 300, 100);
    MakeImage(&view->gameObject(), "row.beyond", 0, 400, 300, 100);
    // Just one row is registered as the content, yet both are held to the view's area.
    scroll->content = Ref<RectTransform>(inside->GetComponent<RectTransform>());

    auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].clip);  // the view itself is not clipped
    EXPECT_EQ(items[1].name, "row.inside");
    ASSERT_TRUE(items[1].clip);
    // The clip is the whole viewport, not the part of the row that remains visible.
    EXPECT_EQ(*items[1].clip, (Rect{100, 100, 300, 200}));
}

// The same scene is collected twice, first without a camera and then with one. That proves the
// world's items were missing for lack of a camera and not because they were set up wrongly.
TEST_F(DrawListTest, TheWorldShowsOnlyThroughTheMainCameraBeneathTheInterface) {
    auto canvas = MakeCanvas("Canvas");
    MakeImage(canvas.get(), "hud");
    auto ground = GameObject::Create("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->SetTile({0, 0, 0}, "grass");
    // Set after the grass but expected before it, so tiles are not listed in the order they were
    // set.
    map->SetTile({-1, 0, 0}, "road");
    auto data = std::make_shared<SkeletonData>();
    data->animations.push_back({"idle", 1, {}});
    auto knight = GameObject::Create("Knight");
    knight->transform().localPosition = {1, 2, 0};
    auto* skeleton = knight->AddComponent<Skeleton>();
    skeleton->data = data;
    skeleton->SetAnimation(0, "idle", true);
    auto goblin = GameObject::Create("Goblin");
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"walk", 1, true});
    goblin->AddComponent<Animator>()->SetController(controller);
    // An animated interface object is no figure.
    MakeImage(canvas.get(), "pulsing")->gameObject().AddComponent<Animator>()->SetController(controller);

    // Nothing of the world shows yet, while the interface is listed in full.
    EXPECT_EQ(Names(), (std::vector<std::string>{"hud", "pulsing"}));

    auto camera = MakeCamera();
    auto items = Items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Tile);
    EXPECT_EQ(items[0].name, "road");
    // Cell (-1, 0) has its lower-left corner one unit left of the world's origin, at (232, 640),
    // and covers one unit, 128 pixels square.
    EXPECT_EQ(items[0].rect, (Rect{360 - 128, 640, 128, 128}));
    EXPECT_EQ(items[1].name, "grass");
    // A tile without a colour of its own takes the steady colour made from its name.
    EXPECT_EQ(items[0].color, ColorForName("road"));
    // The knight stands higher up the ground, so behind the goblin.
    EXPECT_EQ(items[2].name, "Knight");
    EXPECT_TRUE(items[2].skeletal);
    EXPECT_EQ(items[2].label, "idle");
    // The knight at (1, 2) stands at (488, 896). Having no touch box, it gets a square of one unit
    // centred there, hence 64 pixels off each way.
    EXPECT_EQ(items[2].rect, (Rect{360 + 128 - 64, 640 + 256 - 64, 128, 128}));
    EXPECT_EQ(items[3].name, "Goblin");
    EXPECT_FALSE(items[3].skeletal);
    // The label is the running animation for a skeleton and the state for an animator, here the
    // controller's first, as none was chosen.
    EXPECT_EQ(items[3].label, "walk");
    EXPECT_EQ(items[4].name, "hud");
}

TEST_F(DrawListTest, AFiguresDrawOrderComesBeforeItsHeightOnTheScreen) {
    auto camera = MakeCamera();
    auto data = std::make_shared<SkeletonData>();
    data->animations.push_back({"idle", 1, {}});
    // Passing no order leaves out the MeshRenderer altogether, which is a different case from
    // giving it an order of zero.
    auto figure = [&](const std::string& name, float y, std::optional<int> order) {
        auto o = GameObject::Create(name);
        o->transform().localPosition = {0, y, 0};
        o->AddComponent<Skeleton>()->data = data;
        if (order) o->AddComponent<MeshRenderer>()->sortingOrder = *order;
        return o;
    };
    // Without orders the higher figure stands behind; an order overrides the height, and equal
    // orders fall back to it.
    auto high = figure("High", 2, 5);
    auto low = figure("Low", -2, 1);
    auto middle = figure("Middle", 0, std::nullopt);
    auto alsoHigh = figure("AlsoHigh", 1, 5);
    // Middle has no renderer and counts as order 0, so it precedes Low with 1. High and AlsoHigh
    // share 5, and there the higher one, at y = 2, is drawn first.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Middle", "Low", "High", "AlsoHigh"}));
}

TEST_F(DrawListTest, AFigureInAnInterfaceIsDrawnWithItsCanvasAtItsOffsetFromItsAnchor) {
    auto canvas = MakeCanvas("Canvas", 3);
    MakeImage(canvas.get(), "backdrop", 0, 0, 720, 1280);
    auto* anchor = MakeImage(canvas.get(), "anchor", 300, 600, 100, 100);  // centre (350, 650)
    auto data = std::make_shared<SkeletonData>();
    data->animations.push_back({"idle", 1, {}});
    // The unit has a plain transform under an interface object, so its position is an offset from
    // the anchor's centre: (350, 650) moved down by 100 is (350, 550).
    auto shaman = GameObject::Create("Shaman", &anchor->gameObject());
    shaman->transform().localPosition = {0, -100, 0};
    shaman->transform().localScale = {250, 250, 250};
    auto* box = shaman->AddComponent<Collider2D>();
    // With the scale of 250 the box becomes 250x300 pixels. No camera scale enters here, since
    // canvas units are already pixels.
    box->size = {1, 1.2f};
    auto figure = GameObject::Create("Figure", shaman.get());
    figure->AddComponent<Skeleton>()->data = data;
    MakeImage(canvas.get(), "button", 0, 0, 50, 50);
    auto items = Items();
    ASSERT_EQ(items.size(), 4u) << "no camera is needed";
    // The figure takes its place in the canvas's own order, after the backdrop and the anchor and
    // before the button, and is not moved to the world's layer.
    EXPECT_EQ(items[2].kind, DrawItem::Kind::Figure);
    EXPECT_EQ(items[2].rect, (Rect{350 - 125, 550 - 150, 250, 300}));
    EXPECT_EQ(items[3].name, "button") << "drawn in the canvas's drawing order";
}

// Picture, side, tint and animation come from the skeleton on the child, while the rectangle and
// the facing come from the unit above it.
TEST_F(DrawListTest, AFigureShowsItsSkeletonsPictureSideFacingAndPoseInItsUnitsTouchBox) {
    auto camera = MakeCamera();
    auto data = std::make_shared<SkeletonData>();
    data->animations.push_back({"idle", 1, {}});
    data->animations.push_back({"attack", 0.6f, {{"hit", 0.3f, ""}}});
    // A unit as the figure catalogue builds it: the touch box on the root, the skeleton on "Figure".
    auto unit = GameObject::Create("Animal_1000001");
    unit->transform().localPosition = {1, 0, 0};
    auto* box = unit->AddComponent<Collider2D>();
    box->size = {0.8f, 0.8f};
    box->offset = {0, 0.1f};
    auto figure = GameObject::Create("Figure", unit.get());
    auto* skeleton = figure->AddComponent<Skeleton>();
    skeleton->data = data;
    skeleton->picture = "Animal_1000001";
    skeleton->pictureBundle = "BattlePrefab";
    skeleton->side = FigureSide::Player;
    skeleton->color = {1, 0.5f, 0.5f, 1};
    skeleton->SetAnimation(0, "attack", false);
    // Moves the attack to 0.3 of its 0.6 seconds, exactly where its hit event lies.
    skeleton->Advance(0.3f);

    auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& item = items[0];
    EXPECT_EQ(item.name, "Animal_1000001");
    EXPECT_EQ(item.bundle, "BattlePrefab");
    EXPECT_EQ(item.side, FigureSide::Player);
    EXPECT_EQ(item.color, (Color{1, 0.5f, 0.5f, 1})) << "the tint alone: a picture keeps its own colours";
    EXPECT_TRUE(item.mirrored) << "at a positive x scale a unit faces left";
    EXPECT_EQ(item.label, "attack");
    EXPECT_EQ(item.pose, FigureMotion::Pose("attack", 0.3f, 0.6f, false, 0.3f)) << "at the blow";
    // The lunge is carried in the pose alone; the rectangle checked below is that of the box at
    // rest, so whoever draws the item has to apply the pose.
    EXPECT_GT(item.pose.dx, 0.2f);
    // The unit's touch box: 0.8 units square, raised by its offset (128 reference pixels a unit).
    EXPECT_NEAR(item.rect.x, 360 + 128 - 0.4f * 128, 1e-3);
    // The offset raises the centre by 12.8 pixels and half the box takes off 51.2, so the lower
    // edge is at 601.6. The tolerance allows for float rounding.
    EXPECT_NEAR(item.rect.y, 640 + 0.1f * 128 - 0.4f * 128, 1e-3);
    EXPECT_NEAR(item.rect.width, 0.8f * 128, 1e-3);
    EXPECT_NEAR(item.rect.height, 0.8f * 128, 1e-3);

    // Turned toward the right it shows its picture as drawn.
    unit->transform().localScale = {-1, 1, 1};
    // A negative x scale on the unit, not on the skeleton's object, turns the figure.
    EXPECT_FALSE(Items()[0].mirrored);
    // Without a picture it is named after its object and holds still with nothing playing.
    skeleton->picture.clear();
    skeleton->ClearTracks();
    // The fallback is the name of the object that holds the skeleton, not the unit's.
    EXPECT_EQ(Items()[0].name, "Figure");
    EXPECT_EQ(Items()[0].pose, FigurePose{});
}

TEST(ColorForNameTest, IsSteadyOpaqueAndTellsNamesApart) {
    EXPECT_EQ(ColorForName("UI/Button"), ColorForName("UI/Button"));
    // The names differ by one letter at the end, so the whole name has to count.
    EXPECT_NE(ColorForName("UI/Button"), ColorForName("UI/Buttons"));
    // An empty name must give a valid colour as well, since an image may have no sprite.
    for (const char* name : {"", "a", "grass", "UI/Title/Background"}) {
        Color c = ColorForName(name);
        EXPECT_FLOAT_EQ(c.a, 1.0f) << name;
        for (float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.0f) << name;
            EXPECT_LE(v, 1.0f) << name;
        }
    }
}
}  // namespace
