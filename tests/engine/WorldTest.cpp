/*
 * Checks engine components through their public calls: trigger contacts, collider shapes, tilemap
 * coordinates, camera mapping and sound timing. The trigger tests move or switch colliders, let
 * frames run, then compare a trace that the listeners on both objects filled. The shape test runs
 * no frame, since a changed position or offset counts at the very next query. Expected numbers
 * follow from the sizes set in each test.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Tilemap.h"
#include "engine/TriggerReceiver.h"

using namespace engine;

namespace {
// Writes one entry per callback, own name first: unit+missile means that unit was told missile
// entered, and a minus marks an exit. The vector is borrowed and must outlive the component's
// callbacks.
struct Listener : Component, TriggerReceiver {
    std::vector<std::string>* trace;
    explicit Listener(std::vector<std::string>* t) : trace(t) {}
    void OnTriggerEnter2D(Collider2D* other) override { trace->push_back(gameObject().Name() + "+" + other->gameObject().Name()); }
    void OnTriggerExit2D(Collider2D* other) override { trace->push_back(gameObject().Name() + "-" + other->gameObject().Name()); }
};

class TriggerTest : public EngineTest {
protected:
    Collider2D* Make(const std::string& name, Vector3 at, bool trigger) {
        auto o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* c = o->AddComponent<Collider2D>();
        c->isTrigger = trigger;
        o->AddComponent<Listener>(&trace);
        return c;
    }
    std::vector<std::string> trace;
};
}  // namespace

TEST_F(TriggerTest, EnterAndExitOncePerContact) {
    auto* unit = Make("unit", {0, 0, 0}, false);
    auto* missile = Make("missile", {5, 0, 0}, true);
    Make("wall", {0.5f, 0, 0}, false);  // two plain colliders never report
    Frames(1);
    EXPECT_TRUE(trace.empty());
    // Boxes here are one unit wide, so the missile now spans 0 to 1 and meets the unit (-0.5 to
    // 0.5) and the wall (0 to 1). Each pair gives two entries, one per side.
    missile->transform().localPosition = {0.5f, 0, 0};
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"unit+missile", "missile+unit", "missile+wall", "wall+missile"}));
    trace.clear();
    missile->transform().localPosition = {0.5f, 3, 0};
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"unit-missile", "missile-unit", "missile-wall", "wall-missile"}));
    (void)unit;
}

TEST_F(TriggerTest, DisabledAndDestroyedCollidersLeaveWithAnExit) {
    auto* unit = Make("unit", {0, 0, 0}, false);
    auto* missile = Make("missile", {0.2f, 0, 0}, true);
    unit->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(trace.empty());  // a disabled collider touches nothing
    unit->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"unit+missile", "missile+unit"}));
    trace.clear();
    Destroy(&missile->gameObject());
    Frames(2);
    // The unit's entry still spells the missile's name, so the exit callback has to run while the
    // destroyed object can be read.
    EXPECT_EQ(trace, (std::vector<std::string>{"unit-missile"}));  // the destroyed side hears nothing
}

TEST_F(TriggerTest, CirclesAndBoxesOverlap) {
    auto* circle = Make("circle", {0, 0, 0}, true);
    circle->shape = Collider2D::Shape::Circle;
    circle->radius = 1;
    auto* box = Make("box", {1.6f, 1.6f, 0}, false);  // corner at 1.1, 1.1: outside the circle
    EXPECT_FALSE(circle->Overlaps(*box));
    box->transform().localPosition = {1.4f, 0, 0};
    EXPECT_TRUE(circle->Overlaps(*box));
    // The offset moves the box centre from 1.4 to 2.4, so its left edge goes from 0.9, inside the
    // radius of 1, to 1.9.
    box->offset = {1, 0};
    EXPECT_FALSE(box->Overlaps(*circle));
    EXPECT_TRUE(circle->OverlapPoint({0.7f, 0.7f}));
    EXPECT_EQ(Collider2D::OverlapPointAll({2.4f, 0}), (std::vector<Collider2D*>{box}));
}

TEST_F(EngineTest, TilemapCellsMapToTheWorldAndBack) {
    auto grid = GameObject::Create("Ground");
    grid->transform().localPosition = {-3, -5, 0};
    auto* map = grid->AddComponent<Tilemap>();
    map->cellSize = {0.5f, 0.5f, 0};
    map->SetTile({2, -1, 0}, "grass");
    map->SetTile({-4, 3, 0}, "road");
    EXPECT_EQ(map->GetTile({2, -1, 0}), "grass");
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_EQ(map->GetTile({0, 0, 0}), "");
    // The bounds cover both tiles: x from -4 to 2 is 7 cells, y from -1 to 3 is 5.
    BoundsInt b = map->CellBounds();
    EXPECT_EQ(b.min, (Vector3Int{-4, -1, 0}));
    EXPECT_EQ(b.size, (Vector3Int{7, 5, 1}));
    // Origin plus cell times size: -3 + 2 * 0.5 = -2 and -5 - 0.5 = -5.5; the centre adds half a
    // cell, 0.25.
    EXPECT_EQ(map->CellToWorld({2, -1, 0}), (Vector3{-2, -5.5f, 0}));
    EXPECT_EQ(map->GetCellCenterWorld({2, -1, 0}), (Vector3{-1.75f, -5.25f, 0}));
    for (Vector3Int cell : {Vector3Int{2, -1, 0}, Vector3Int{-4, 3, 0}, Vector3Int{0, 0, 0}}) {
        EXPECT_EQ(map->WorldToCell(map->GetCellCenterWorld(cell)), cell);
        EXPECT_EQ(map->WorldToCell(map->CellToWorld(cell)), cell);  // a corner belongs to the cell above-right
    }
    // An empty name removes the cell from the used ones.
    map->SetTile({-4, 3, 0}, "");
    EXPECT_EQ(map->UsedCells(), (std::vector<Vector3Int>{{2, -1, 0}}));
}

TEST_F(EngineTest, CameraMapsTheWorldOntoTheReferenceScreen) {
    auto ui = GameObject::Create("UiCamera");
    ui->tag = "GlobalCamera";
    ui->AddComponent<Camera>();
    auto o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform().localPosition = {2, 3, -10};
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = 8;  // 16 units high: 80 pixels a unit
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(Camera::FindByTag("GlobalCamera"), ui->GetComponent<Camera>());
    EXPECT_EQ(camera->WorldToScreenPoint({2, 3, 0}), (Vector3{360, 640, 0}));
    // One unit right adds 80 pixels to 360; one unit down takes 80 from 640, so screen y grows
    // upwards.
    EXPECT_EQ(camera->WorldToScreenPoint({3, 2, 0}), (Vector3{440, 560, 0}));
    // The last point lies off screen, so neither direction may clamp.
    for (Vector3 p : {Vector3{-4.5f, 7.25f, 0}, Vector3{0, 0, 0}, Vector3{10, -12, 0}}) {
        Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    o->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(EngineTest, SoundPlaysForItsClipLengthOnRealTime) {
    auto o = GameObject::Create("sound");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = {"click", 0.5f};
    source->Play();
    Time::SetTimeScale(0);  // sound ignores a paused game
    // A clip of 0.5 seconds ends with the 30th frame, so a frame counts as 1/60 second even at
    // time scale 0.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    source->loop = true;
    source->Play();
    Frames(90);
    EXPECT_TRUE(source->IsPlaying());
}
