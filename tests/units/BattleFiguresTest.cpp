/*
 * Checks the shipped figure catalogue against the game's data tables, then the catalogue's parser
 * and builder on small inline JSON. The table-driven tests share a fixture that loads the tables
 * once and reads the catalogue again for each test; they look a figure up by its row's resource
 * name and examine its animations through one helper. The last two tests use neither the tables
 * nor the shipped catalogue: one builds game objects from parsed figures, the other matches the
 * error text of refused input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedFigures.h"
#include "data/DataManager.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "units/BattleFigures.h"

namespace {

std::string SourceDir() { return BRACKMOOR_SOURCE_DIR; }

// An unreadable catalogue fails the test but still yields an empty one, so the lookups that follow
// return null instead of dereferencing an empty optional.
FigureCatalogue ShippedCatalogue() {
    auto figures = ShippedFigures();
    if (!figures) ADD_FAILURE() << "the shipped figure catalogue does not read";
    return figures ? *figures : FigureCatalogue{};
}

// The animation of that name, with at least one event when `keyed`.
::testing::AssertionResult Plays(const FigureSpec& spec, const std::string& animation, bool keyed) {
    // A figure without a skeleton is reported the same way as one whose skeleton lacks the
    // animation.
    const engine::SkeletonAnimation* a = spec.skeleton ? spec.skeleton->Find(animation) : nullptr;
    if (!a) return ::testing::AssertionFailure() << spec.name << " has no \"" << animation << "\"";
    if (keyed && a->events.empty()) return ::testing::AssertionFailure() << spec.name << "'s \"" << animation << "\" has no event";
    // Event times are checked even when no event is required. Both ends count as inside: with a
    // duration of 1, events at 0 and 1 pass and one at 1.2 fails.
    for (const auto& e : a->events)
        if (e.time < 0 || e.time > a->duration)
            return ::testing::AssertionFailure() << spec.name << "'s \"" << animation << "\" event lies outside it";
    return ::testing::AssertionSuccess();
}

class BattleFiguresData : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tables are held statically, so every test
    // here reads the same loaded data.
    static void SetUpTestSuite() {
        engine::Log::SetEchoLevel(99);
        ASSERT_TRUE(DataManager::StaticLoadProtoData(SourceDir() + "/assets/bundles/GameDatas").ok);
    }
    FigureCatalogue catalogue = ShippedCatalogue();
};

}  // namespace

// Every row that can put a figure on a board finds it, with the animations its unit plays, the
// event at which a blow lands and, for a shooter, its launch point.
TEST_F(BattleFiguresData, EveryAnimalRowFindsItsFigure) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_GT(DataManager::Animals().size(), 0u);
    for (const auto& [id, row] : DataManager::Animals()) {
        const FigureSpec* spec = catalogue.Find(row.ResourcesName);
        ASSERT_NE(spec, nullptr) << "animal " << id << " " << row.ResourcesName;
        for (const char* name : {"idle", "walk", "hit"}) EXPECT_TRUE(Plays(*spec, name, false));
        EXPECT_TRUE(Plays(*spec, "attack", true));
        // The equality works both ways: a row with range 2 must have a launch point, and one with
        // range 1 must not.
        EXPECT_EQ(spec->missilePos.has_value(), row.AttackRange > 1) << row.ResourcesName;
    }
}

TEST_F(BattleFiguresData, EveryMonsterRowOfBothTablesFindsItsFigure) {
    // Pointers to the rows let one loop cover both tables, so the tables must stay loaded until it
    // ends.
    std::vector<const MonsterProto*> rows;
    for (const auto& [id, row] : DataManager::Monsters()) rows.push_back(&row);
    for (const auto& [id, row] : DataManager::PVP_Monsters()) rows.push_back(&row);
    ASSERT_GT(rows.size(), 5u);
    for (const MonsterProto* row : rows) {
        const FigureSpec* spec = catalogue.Find(row->ResourcesName);
        ASSERT_NE(spec, nullptr) << "monster " << row->ID << " " << row->ResourcesName;
        for (const char* name : {"idle", "walk"}) EXPECT_TRUE(Plays(*spec, name, false));
        EXPECT_TRUE(Plays(*spec, "attack", true));
        EXPECT_EQ(spec->missilePos.has_value(), row->AttackRange > 1) << row->ResourcesName;
        // The figure's skill flag must agree with the row in both directions; the skill animation
        // is demanded only of rows that have a skill.
        bool hasSkill = row->SkillType != MonsterSkillType::None;
        EXPECT_EQ(spec->monsterSkill, hasSkill) << row->ResourcesName;
        if (hasSkill) {
            EXPECT_TRUE(Plays(*spec, "skill1", true));
        }
    }
}

TEST_F(BattleFiguresData, EverySkinInEveryColourFindsItsShamanFigure) {
    int colours = DataManager::GameSettings().SkinColorMaxCount;
    ASSERT_GT(colours, 0);
    for (const auto& [id, row] : DataManager::CharacterSkins()) {
        // With two colours, a skin whose resource name is Fox needs Fox_, Fox_S1 and Fox_S2.
        std::vector<std::string> names{row.ResourcesName + "_"};  // no colour chosen
        // Colours are numbered as the backend sells them: 1 … SkinColorMaxCount.
        for (int c = 1; c <= colours; ++c) names.push_back(row.ResourcesName + "_S" + std::to_string(c));
        for (const auto& name : names) {
            const FigureSpec* spec = catalogue.Find(name);
            ASSERT_NE(spec, nullptr) << name;
            for (const char* motion : {"hit", "idle", "idle2", "lose", "skill", "summon", "upgrade", "walk", "win"})
                EXPECT_TRUE(Plays(*spec, motion, false));
        }
    }
}

TEST(FigureCatalogue, BuildsTheTouchBoxTheSkeletonChildAndTheLaunchPoint) {
    engine::Log::SetEchoLevel(99);
    // Declared before the game objects, so it is destroyed after them.
    engine::Engine eng;
    std::string error;
    auto catalogue = FigureCatalogue::Parse(R"({"skeletons": {"s": [{"name": "idle", "duration": 1}]},
        "figures": [{"name": "Archer", "skeleton": "s", "collider": [0.5, 0.75], "colliderOffset": [0, 0.25],
                     "missilePos": [0.1, 0.6]},
                    {"name": "Wall", "skeleton": "s"}]})",
                                            error);
    // Fatal, because the optional is dereferenced below.
    ASSERT_TRUE(catalogue) << error;
    auto archer = engine::GameObject::Create("Archer");
    FigureCatalogue::Build(*catalogue->Find("Archer"), *archer);
    auto* box = archer->GetComponent<engine::Collider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (engine::Vector2{0.5f, 0.75f}));
    EXPECT_EQ(box->offset, (engine::Vector2{0, 0.25f}));
    ASSERT_GE(archer->transform().ChildCount(), 2);
    // The skeleton child has to come first, as it is fetched by index; the launch point is found
    // by name.
    auto& figure = archer->transform().GetChild(0)->gameObject();
    EXPECT_EQ(figure.Name(), "Figure");
    ASSERT_NE(figure.GetComponent<engine::Skeleton>(), nullptr);
    EXPECT_TRUE(figure.GetComponent<engine::Skeleton>()->HasAnimation("idle"));
    // The picture follows the figure's name, not the skeleton's key "s", so figures sharing a
    // skeleton can look different.
    EXPECT_EQ(figure.GetComponent<engine::Skeleton>()->picture, "Archer") << "the bundle's picture of its name";
    EXPECT_EQ(figure.GetComponent<engine::Skeleton>()->pictureBundle, "BattlePrefab");
    EXPECT_NE(figure.GetComponent<engine::MeshRenderer>(), nullptr);
    auto* launch = archer->transform().Find("MissilePos");
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->localPosition, (engine::Vector3{0.1f, 0.6f, 0}));

    // Shares the skeleton but gives no missilePos, so no launch child may appear.
    auto wall = engine::GameObject::Create("Wall");
    FigureCatalogue::Build(*catalogue->Find("Wall"), *wall);
    EXPECT_EQ(wall->transform().Find("MissilePos"), nullptr);
    EXPECT_EQ(catalogue->Find("Nobody"), nullptr);
}

TEST(FigureCatalogue, RefusesACatalogueItCannotTrust) {
    engine::Log::SetEchoLevel(99);
    // The second field is a fragment the error must contain, so a text refused for some other
    // reason still fails the test.
    struct Case {
        const char* text;
        const char* why;
    };
    // The zero-length animation is refused although no figure uses its skeleton.
    for (const Case& c : {Case{"[]", "not a JSON object"},
                          Case{R"({"skeletons": {}, "figures": [{"name": "A", "skeleton": "x"}]})", "names no known skeleton"},
                          Case{R"({"skeletons": {"s": []}, "figures": [{"name": "A", "skeleton": "s"},
                                  {"name": "A", "skeleton": "s"}]})", "listed twice"},
                          Case{R"({"skeletons": {"s": [{"name": "idle", "duration": 0}]}, "figures": []})", "has no length"},
                          Case{R"({"skeletons": {"s": []}, "figures": [{"name": "A", "skeleton": "s", "collider": [1]}]})",
                               "not a pair"}}) {
        // Fresh for each case, so an earlier message cannot satisfy a later check.
        std::string error;
        EXPECT_FALSE(FigureCatalogue::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}
