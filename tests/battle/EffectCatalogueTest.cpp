// The "BattleEffect" catalogue: its format, the templates its lines become, and the shipped
// catalogue against every effect and missile the tables and the game name.
#include "battle/BattleEffectCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "../engine/EngineFixture.h"
#include "battle/BattleEffectSplash.h"
#include "battle/BattleGate.h"
#include "battle/BattleHelpWay.h"
#include "battle/EffectController.h"
#include "battle/MissileController.h"
#include "data/DataManager.h"
#include "engine/AudioSource.h"
#include "engine/BundleTemplates.h"
#include "engine/Collider2D.h"
#include "engine/Files.h"
#include "engine/ParticleSystem.h"

using BattleEffectCatalogue::Entry;
using BattleEffectCatalogue::Kind;

namespace {
// These eight columns are the cell count each line has to match.
const char* kHeader = "kind,name,duration,sound,sound_length,impact,splash_half_width,splash_half_height\n";
}

TEST(EffectCatalogue, LeavesOutEachMalformedLineWithItsNumberAndKeepsTheRest) {
    std::string text = std::string(kHeader) +
                       "effect,FX_A,1,SE_A,0.5,,,\n"
                       "\n"
                       "laser,FX_B,1,,,,,\n"
                       "effect,,1,,,,,\n"
                       "effect,FX_C,-1,,,,,\n"
                       "effect,FX_D,1,,,FX_A,,\n"
                       "missile,FX_E,,,,,1,1\n"
                       "effect,FX_A,2,,,,,\n"
                       "effect,FX_F,1\n"
                       "missile,FX_G,,SE_G,0.2,FX_A,,\n"
                       "effect,FX_Clean_Ground Enemy,1,,,,0.5,\n";
    std::vector<std::string> errors;
    auto entries = BattleEffectCatalogue::Parse(text, "effects.csv", errors);
    // Each bad line gives one message, in the order of the text. The second FX_A is the one
    // refused, so the first keeps its sound and length.
    EXPECT_EQ(errors, (std::vector<std::string>{"effects.csv: line 4: unknown kind 'laser'", "effects.csv: line 5: no name",
                                                "effects.csv: line 6: durations, lengths and half sizes are numbers of 0 or more",
                                                "effects.csv: line 7: only a missile has an impact effect",
                                                "effects.csv: line 8: only an effect has a splash",
                                                "effects.csv: line 9: 'FX_A' is listed twice",
                                                "effects.csv: line 10: a line has 8 cells"}));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "FX_A");
    EXPECT_EQ(entries[0].sound, "SE_A");
    EXPECT_FLOAT_EQ(entries[0].soundLength, 0.5f);
    EXPECT_EQ(entries[1].kind, Kind::Missile);
    EXPECT_EQ(entries[1].impact, "FX_A");
    EXPECT_EQ(entries[2].name, "FX_Clean_Ground Enemy");
    EXPECT_FLOAT_EQ(entries[2].splash.x, 0.5f);

    // Parse reports into the caller's list, so the old messages are removed before the next count.
    errors.clear();
    // A wrong header gives a single error for the whole text.
    BattleEffectCatalogue::Parse("name,kind\n", "effects.csv", errors);
    EXPECT_EQ(errors.size(), 1u);
}

class EffectTemplates : public EngineTest {
protected:
    // Templates are registered globally, so they are cleared before and after each test to keep
    // one test's catalogue out of the next.
    EffectTemplates() { engine::BundleTemplates::Reset(); }
    ~EffectTemplates() override { engine::BundleTemplates::Reset(); }
};

TEST_F(EffectTemplates, EachKindBuildsItsParts) {
    // Entries are installed directly, without going through the text format, so a failure here
    // lies in building the templates and not in parsing.
    BattleEffectCatalogue::Install({{Kind::Effect, "FX_Boom", 0.7f, "SE_Boom", 0.4f, "", {1, 0.5f}, 2},
                                    {Kind::Missile, "FX_Bolt", 0.3f, "SE_Bolt", 0.1f, "FX_Boom", {}, 3},
                                    {Kind::Gate, "FX_Portal_1", 0.6f, "", 0, "", {}, 4},
                                    {Kind::PathHint, "FX_WayHelp", 0, "", 0, "", {}, 5},
                                    {Kind::Material, "_StageMaterials", 0, "", 0, "", {}, 6}});
    auto boom = engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "FX_Boom"));
    EXPECT_EQ(boom->Name(), "FX_Boom");
    // The entry's sound has to reach two parts, the effect controller and the audio source checked
    // below.
    EXPECT_EQ(boom->GetComponent<EffectController>()->AudioClip().name, "SE_Boom");
    EXPECT_FLOAT_EQ(boom->GetComponent<engine::ParticleSystem>()->duration, 0.7f);
    EXPECT_EQ(boom->GetComponent<engine::AudioSource>()->clip.name, "SE_Boom");
    // The half sizes pass through unchanged: half width 1 and half height 0.5.
    EXPECT_EQ(boom->GetComponent<BattleEffectSplash>()->mIncreasePosition, (engine::Vector2{1, 0.5f}));

    auto bolt = engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "FX_Bolt"));
    auto* missile = bolt->GetComponent<MissileController>();
    // The pointer is used right below, so a missing part must end the test here.
    ASSERT_TRUE(missile);
    // The impact cell of a missile becomes the effect it names as its next one.
    EXPECT_EQ(missile->mNextEffect, "FX_Boom");
    EXPECT_EQ(missile->MissileName, "FX_Bolt");
    EXPECT_TRUE(bolt->GetComponent<engine::Collider2D>()->isTrigger);
    EXPECT_TRUE(bolt->GetComponent<EffectController>());  // also shown as a hit effect

    auto gate = engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "FX_Portal_1"));
    EXPECT_TRUE(gate->GetComponent<BattleGate>());
    // The gate's animator has to know this state by name, beside the gate part itself.
    EXPECT_TRUE(gate->GetComponent<engine::Animator>()->HasState("Close"));
    EXPECT_TRUE(engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "FX_WayHelp"))->GetComponent<BattleHelpWay>());
    auto material = engine::Instantiate(engine::BundleTemplates::Load("BattleEffect", "_StageMaterials"));
    // A material entry can be loaded by name but brings no parts at all.
    EXPECT_TRUE(material->Components().empty());
    // The capture starts after the good loads, so the one error counted belongs to the unknown
    // name.
    engine::LogCapture log;
    EXPECT_FALSE(engine::BundleTemplates::Load("BattleEffect", "FX_Nothing"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Every name the tables and the game ask the effect pool for is in the shipped catalogue, with the
// right kind: an Attacker or monster striking from afar fires its name as a missile.
TEST(EffectCatalogue, TheShippedCatalogueHoldsEveryEffectAndMissileNamed) {
    engine::Log::SetEchoLevel(99);
    // The loops below read these tables, so loading them has to succeed first.
    ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok);
    auto text = engine::ReadFile(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/BattleEffect/effects.csv");
    ASSERT_TRUE(text);
    std::vector<std::string> errors;
    auto entries = BattleEffectCatalogue::Parse(*text, "effects.csv", errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Indexing by name loses nothing, since Parse refuses a name listed twice.
    std::map<std::string, Entry> byName;
    for (auto& e : entries) byName[e.name] = e;
    // Without a kind only the presence of the name is checked. The last argument tells in the
    // failure message who asked for it.
    auto expect = [&](const std::string& name, std::optional<Kind> kind, const std::string& why) {
        auto found = byName.find(name);
        if (found == byName.end()) {
            // A missing name is recorded and the run goes on, so one run lists all the gaps.
            ADD_FAILURE() << name << " (" << why << ") is not in the catalogue";
            return;
        }
        if (kind) EXPECT_EQ(static_cast<int>(found->second.kind), static_cast<int>(*kind)) << name << " (" << why << ")";
    };
    // Skills show their name as an effect whatever their other values are.
    for (auto& [id, row] : DataManager::Skills()) expect(row.EffectName, Kind::Effect, "skill " + std::to_string(id));
    // Only an Attacker with a range over 1 fires a missile: at range 2 its name must be a missile,
    // at range 1 an effect. Any other class needs an effect even at range 2.
    for (auto& [id, row] : DataManager::Animals())
        expect(row.EffectName, row.ClassType == ClassType::Attacker && row.AttackRange > 1 ? Kind::Missile : Kind::Effect,
               "animal " + std::to_string(id));
    for (const auto* table : {&DataManager::Monsters()})
        for (auto& [id, row] : *table)
            expect(row.EffectName, row.AttackRange > 1 ? std::optional(Kind::Missile) : std::nullopt,
                   "monster " + std::to_string(id));
    // The versus monsters follow the same rule from their own table.
    for (auto& [id, row] : DataManager::PVP_Monsters())
        expect(row.EffectName, row.AttackRange > 1 ? std::optional(Kind::Missile) : std::nullopt,
               "versus monster " + std::to_string(id));
    for (const char* gate : {"FX_Portal_1", "FX_Portal_2", "FX_Portal_3"}) expect(gate, Kind::Gate, "wave gates");
    expect("FX_WayHelp", Kind::PathHint, "path hint");
    // These names stand in no table column read above, so they are listed by hand; a new one used
    // by the game has to be added here.
    for (const char* name : {"FX_Clean_Ground", "FX_Clean_Ground Enemy", "FX_Spon_Normal", "FX_Spon_Legend",
                             "FX_Poison_Loop", "FX_Charm", "FX_Remove_Summon", "FX_Remove_Monster", "FX_Attack_Strong",
                             "FX_Upgrade_Tanker", "FX_Upgrade_Helper", "FX_ShamanShield"})
        expect(name, Kind::Effect, "named by the game");
    expect("_StageMaterials", Kind::Material, "chapter 2 background");
    // A missile's impact effect is an effect of the catalogue.
    for (auto& e : entries)
        if (!e.impact.empty()) expect(e.impact, Kind::Effect, "impact of " + e.name);
}
