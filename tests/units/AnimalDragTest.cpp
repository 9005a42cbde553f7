#include "UnitFixture.h"
#include "battle/BattleGeometry.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/UiInput.h"

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr int kTanker = 1000001;
constexpr int kAttacker = 2000001;
constexpr float kSlow = 0.3f;  // the settings' SlowSpeed

// The path runs up x = 0 from the shaman at (0, -2); side cells at x = 1..2.
class AnimalDragTest : public UnitTest {
protected:
    void SetUp() override {
        Battle(StageRecord(), {"#oo", "#oo", "#oo", "#oo", "#oo", "Soo"}, 0, 3);
        auto cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->orthographicSize = 8;  // 80 pixels a unit, the origin at (360, 640)
        mCamera = cam;
        screen->speed = 2;
        engine::Time::SetTimeScale(2);
    }
    static engine::PointerEvent At(float x, float y) { return {{360 + 80 * x, 640 + 80 * y}, {}}; }
    // A whole drag by hand: down where the unit stands, moves through the points, up at the last.
    void Drag(AnimalController* a, std::vector<engine::Vector2> through) {
        Vector3 p = a->Position();
        a->OnPointerDown(At(p.x, p.y));
        for (auto q : through) a->OnDrag(At(q.x, q.y));
        engine::Vector2 last = through.empty() ? engine::Vector2{p.x, p.y} : through.back();
        a->OnPointerUp(At(last.x, last.y));
    }
    static Vector3Int CellOf(AnimalController* a) { return ExtensionComponents::ChangeVector3Int(a->Position()); }
    engine::GameObjectPtr mCamera;
};

TEST_F(AnimalDragTest, AMoveIsAcceptedOnlyOntoAFreeCellOfTheUnitsKind) {
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    AnimalController* other = Summon(kAttacker, {2, 0, 0});
    ASSERT_TRUE(tanker && attacker && other);
    struct Case {
        AnimalController* unit;
        engine::Vector2 to;
        bool accepted;
        const char* what;
    };
    const Case cases[] = {
        {tanker, {1, 3}, false, "a Tanker onto a side cell"},
        {attacker, {0, 3}, false, "an Attacker onto the path"},
        {tanker, {0, -2}, false, "onto the shaman"},
        {attacker, {2, 0}, false, "onto another animal"},
        {attacker, {1, 2}, false, "back onto its own cell"},
        {attacker, {2, 3}, true, "an Attacker onto a free side cell"},
        {tanker, {0, 1}, true, "a Tanker along the path"},
    };
    for (const Case& c : cases) {
        Vector3Int from = CellOf(c.unit);
        int moves = events->moves;
        Drag(c.unit, {c.to});
        Vector3Int to{static_cast<int>(c.to.x), static_cast<int>(c.to.y), 0};
        EXPECT_EQ(CellOf(c.unit), c.accepted ? to : from) << c.what;
        ASSERT_EQ(events->moves, moves + (c.accepted ? 1 : 0)) << c.what;
        if (c.accepted) {
            EXPECT_EQ(events->moved.back()->BeforePos, from) << c.what;
            EXPECT_EQ(events->moved.back()->AfterPos, to) << c.what;
            EXPECT_EQ(c.unit->DefaultPos(), (Vector3{c.to.x, c.to.y, 0})) << c.what;
        }
        EXPECT_EQ(c.unit->Skeleton()->color, engine::Color::White()) << c.what;
        EXPECT_FALSE(c.unit->IsMoving());
    }
}

TEST_F(AnimalDragTest, TheUnitFollowsTheFingerCellByCellRedWhereItMayNotStay) {
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    attacker->OnPointerDown(At(1, 2));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    attacker->OnDrag(At(2.5f, 1.2f));  // halves go to the even neighbour: x 2
    EXPECT_EQ(attacker->transform().localPosition, (Vector3{2, 1, 0}));
    EXPECT_EQ(attacker->Skeleton()->color, engine::Color::White());
    attacker->OnDrag(At(0.4f, 1.5f));  // y 1.5 -> 2; the path is no cell for an Attacker
    EXPECT_EQ(attacker->transform().localPosition, (Vector3{0, 2, 0}));
    EXPECT_EQ(attacker->Skeleton()->color, (engine::Color{1, 0, 0, 1}));
    attacker->OnDrag(At(1.5f, 3.5f));  // x 1.5 -> 2, y 3.5 -> 4: off the board
    EXPECT_EQ(attacker->transform().localPosition, (Vector3{2, 4, 0}));
    attacker->OnPointerUp(At(1.5f, 3.5f));
    EXPECT_EQ(CellOf(attacker), (Vector3Int{1, 2, 0}));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2);  // the battle speed is back
}

TEST_F(AnimalDragTest, APlainTapOpensTheUnitInSlowMotionAndASecondTapClosesIt) {
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    auto* hud = static_cast<RecordingHud*>(attacker->Hud());
    Drag(attacker, {});
    EXPECT_TRUE(hud->buttons);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    Drag(attacker, {});
    EXPECT_FALSE(hud->buttons);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2);
    // A drag away only closes the buttons.
    Drag(attacker, {{0, 3}});
    EXPECT_FALSE(hud->buttons);
}

// The drag works on a copy of the manager's cell list; a cell built for a summon still on its way
// is taken, and only one unit is dragged at a time.
TEST_F(AnimalDragTest, ArrivingSummonsHoldTheirCellsAndOneUnitIsDraggedAtATime) {
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    AnimalController* second = Summon(kAttacker, {2, 2, 0});
    std::vector<Vector3Int> managerCells = animals->GetAliveAnimalPos();
    auto side = std::make_shared<CellList>(), way = std::make_shared<CellList>();
    map->SetupTiles(side, way, {2, 3, 0}, false);  // a summon is on its way to (2, 3)
    attacker->OnPointerDown(At(1, 2));
    EXPECT_EQ(animals->List_AlivePos(), managerCells);
    second->OnPointerDown(At(2, 2));
    EXPECT_FALSE(second->IsMoving());
    attacker->OnDrag(At(2, 3));
    EXPECT_EQ(attacker->Skeleton()->color, (engine::Color{1, 0, 0, 1}));
    attacker->OnPointerUp(At(2, 3));
    EXPECT_EQ(CellOf(attacker), (Vector3Int{1, 2, 0}));
    EXPECT_EQ(events->moves, 0);
}

TEST_F(AnimalDragTest, ADeathOrTheFinishEndsTheDragAndBringsTheSpeedBack) {
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    attacker->OnPointerDown(At(1, 2));
    attacker->OnDrag(At(2, 3));
    attacker->HitDamage(10000.0f);
    EXPECT_FALSE(attacker->IsMoving());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2);
    EXPECT_EQ(animals->DraggedAnimal(), nullptr);
    attacker->OnPointerUp(At(2, 3));  // the late release does nothing
    EXPECT_EQ(events->moves, 0);

    // Paused, a death mid-drag leaves the battle stopped.
    AnimalController* paused = Summon(kAttacker, {1, 3, 0});
    paused->OnPointerDown(At(1, 3));
    BattleHooks::IsPausePopupShowing = [] { return true; };
    engine::Time::SetTimeScale(0);
    paused->HitDamage(10000.0f);
    EXPECT_FALSE(paused->IsMoving());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    BattleHooks::IsPausePopupShowing = nullptr;
    engine::Time::SetTimeScale(2);

    AnimalController* next = Summon(kAttacker, {2, 0, 0});
    next->OnPointerDown(At(2, 0));
    next->OnDrag(At(2, 3));
    battle->SetPlayBattle(false);
    animals->FinishBattle();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);  // a finished battle plays at normal speed
    next->OnPointerUp(At(2, 3));
    EXPECT_EQ(events->moves, 0);
}

TEST_F(AnimalDragTest, InTheFirstTutorialBattleTheFirstMoveGoesOnlyOntoItsMarkedCell) {
    model->TutorialStep = TutorialStep::CreateID;
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    Drag(tanker, {{0, 1}});
    EXPECT_EQ(CellOf(tanker), (Vector3Int{0, 2, 0}));
    EXPECT_EQ(events->moves, 0);
    Drag(tanker, {{0, -1}});
    EXPECT_EQ(CellOf(tanker), (Vector3Int{0, -1, 0}));
    screen->moveSummon = true;  // once a move has been made, moves are free
    Drag(tanker, {{0, 1}});
    EXPECT_EQ(CellOf(tanker), (Vector3Int{0, 1, 0}));
    EXPECT_EQ(events->moves, 2);
}

TEST_F(AnimalDragTest, TheRealInputRoutesADragToTheUnitUnderTheFinger) {
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    engine::UiInput::Install();
    engine::Input::Post({engine::InputKind::DragBegin, {360 + 80, 640 + 160}, {}, 0, {}});
    engine::Input::Post({engine::InputKind::DragMove, {360 + 160, 640 + 240}, {80, 80}, 0, {}});
    engine::Input::Post({engine::InputKind::DragEnd, {360 + 160, 640 + 240}, {}, 0, {}});
    Frames(1);
    EXPECT_EQ(CellOf(attacker), (Vector3Int{2, 3, 0}));
    EXPECT_EQ(events->moves, 1);
}

}  // namespace

namespace {
// With a heal card selected, a tap on an Attacker outside reverse-type battles only keeps the game
// in slow motion; on a Tanker it sends the card's skill request.
TEST_F(AnimalDragTest, AHealCardTargetsOnlyTankersOutsideReverseBattles) {
    auto* requests = engine::GameObject::Create("Requests")->AddComponent<SkillRequests>();
    AnimalController* attacker = Summon(kAttacker, {1, 2, 0});
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    CardData heal = Hold(1001);  // Card_Heal, applied to animals
    attacker->OnOffColliderWithSkill(true, &heal);
    tanker->OnOffColliderWithSkill(true, &heal);
    EXPECT_FALSE(attacker->CheckCanUseSkill());
    Drag(attacker, {});
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    EXPECT_EQ(requests->count, 0);
    EXPECT_TRUE(tanker->CheckCanUseSkill());
    Drag(tanker, {});
    EXPECT_EQ(requests->count, 1);
    // A damage buff reaching more than one unit may take a Tanker too.
    CardData buff = Hold(1012);
    tanker->OnOffColliderWithSkill(true, &buff);
    EXPECT_TRUE(tanker->CheckCanUseSkill());
}
}  // namespace

namespace {

TEST_F(AnimalDragTest, TheClickedObjectIsTheColliderUnderTheLastTouch) {
    engine::UiInput::Install();
    AnimalController* tanker = Summon(kTanker, {0, 2, 0});
    ASSERT_TRUE(tanker && tanker->Collider());
    tanker->Collider()->SetEnabled(true);
    engine::Input::Post({engine::InputKind::Tap, {360, 640 + 80 * 2}, {}, 0, {}, {}});
    Frames(1);
    EXPECT_EQ(BattleControllerBase::GetClickedObject(), &tanker->transform()) << "the touch on the unit";
    engine::Input::Post({engine::InputKind::Tap, {360 + 80 * 2, 640 - 80 * 2}, {}, 0, {}, {}});
    Frames(1);
    EXPECT_EQ(BattleControllerBase::GetClickedObject(), nullptr) << "a touch where no collider is";
    mCamera.reset();
    engine::Destroy(engine::GameObject::Find("Main Camera"));
    Frames(1);
    EXPECT_EQ(BattleControllerBase::GetClickedObject(), nullptr) << "no camera";
}

}  // namespace
