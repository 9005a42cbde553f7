// Tile layers with a colour and world sprites, as the draw list shows them.
#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tilemap.h"

using namespace engine;

namespace {
// Gives each test a main camera and a way to collect the draw list anew after every change to the
// scene.
class WorldPicturesTest : public EngineTest {
protected:
    // The camera's member initialiser runs before this body, so the object already exists here.
    WorldPicturesTest() {
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>()->orthographicSize = 5;  // 128 reference pixels a unit
    }
    std::vector<DrawItem> Items() { return CollectDrawList(eng.world()); }
    GameObjectPtr camera = GameObject::Create("Main Camera");
};
}  // namespace

TEST_F(WorldPicturesTest, ALayerColourTintsItsTilesAndAClearLayerDrawsNothing) {
    auto way = GameObject::Create("Way");
    auto* wayMap = way->AddComponent<Tilemap>();
    wayMap->SetTile({0, 0, 0}, "Way");
    wayMap->color = {1, 0.5f, 0.25f, 0.8f};
    auto marks = GameObject::Create("Point");
    auto* markMap = marks->AddComponent<Tilemap>();
    markMap->SetTile({0, 0, 0}, "SummonLeft");
    markMap->color = Color::Clear();

    auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    Color look = ColorForName("Way");
    // The layer colour multiplies the tile's own colour channel by channel: red times 1 is
    // unchanged, green is halved, blue is quartered, and the alpha comes out as the layer's 0.8.
    EXPECT_EQ(items[0].color, (Color{look.r, look.g * 0.5f, look.b * 0.25f, 0.8f}));
    EXPECT_EQ(markMap->TileCount(), 1u);  // hidden, not emptied

    markMap->color = Color::White();
    EXPECT_EQ(Items().size(), 2u);
}

TEST_F(WorldPicturesTest, SpritesLieOverTilesBeneathFiguresInSortingOrder) {
    auto ground = GameObject::Create("Ground");
    ground->AddComponent<Tilemap>()->SetTile({0, 0, 0}, "Way");
    // The local object pointer ends with the lambda, so the returned renderer stays usable because
    // the world keeps the object.
    auto make = [](const std::string& name, Vector3 at, int order) {
        auto o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = name;
        s->sortingOrder = order;
        return s;
    };
    auto* high = make("high", {0, 0, 0}, 5);
    auto* low = make("low", {1, 0, 0}, -1);
    auto* alsoLow = make("alsoLow", {2, 0, 0}, -1);
    high->transform().localScale = {2, 0.5f, 1};
    auto* hidden = make("hidden", {0, 0, 0}, 0);
    hidden->SetEnabled(false);
    make("clear", {0, 0, 0}, 0)->color = Color::Clear();

    auto items = Items();
    // One tile and five sprites were made; the disabled sprite and the wholly clear one yield no
    // item, which leaves four.
    ASSERT_EQ(items.size(), 4u);
    // The tile comes first even though two sprites have order -1: sorting order ranks sprites
    // among themselves and does not put them under tiles.
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Tile);
    EXPECT_EQ(items[1].name, "low");
    EXPECT_EQ(items[2].name, "alsoLow");  // equal orders keep creation order
    EXPECT_EQ(items[3].name, "high");
    EXPECT_EQ(items[3].kind, DrawItem::Kind::Image);
    // Centred on its object, size times scale: 2 x 0.5 units around the screen centre.
    EXPECT_EQ(items[3].rect, (Rect{360 - 128, 640 - 32, 256, 64}));
    // One unit right of the origin is 128 pixels, so the centre is at x 488; taking off half the
    // width of 128 puts the left edge at 424.
    EXPECT_EQ(items[1].rect, (Rect{360 + 128 - 64, 640 - 64, 128, 128}));
    (void)low;
    (void)alsoLow;
}
