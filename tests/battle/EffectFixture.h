// The battle's effect pool on a test catalogue, with the sounds it plays heard and the four unit
// managers faked.
#pragma once
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "FakeUnits.h"
#include "battle/BattleEffectCatalogue.h"
#include "battle/EffectController.h"
#include "battle/EffectManager.h"
#include "battle/MissileController.h"
#include "engine/AudioOutput.h"
#include "engine/BundleTemplates.h"
#include "framework/SoundManager.h"

// Hears what the sound manager plays.
class HeardSounds : public engine::AudioOutput {
public:
    // Names of looped or plain plays and of one-shots go into one list, in the order they were
    // played.
    std::vector<std::string> played;
    void Play(engine::AudioSource& source) override { played.push_back(source.clip.name); }
    // Stops are not recorded, so a name in the list says that a sound began, not that it still
    // plays.
    void Stop(engine::AudioSource&) override {}
    void PlayOneShot(engine::AudioSource&, const engine::AudioClip& clip, float) override { played.push_back(clip.name); }
};

class EffectTest : public BattleTest {
protected:
    using Entry = BattleEffectCatalogue::Entry;
    using Kind = BattleEffectCatalogue::Kind;

    // Old templates are cleared before the catalogue is installed, and the listening output is in
    // place before the sound manager is made.
    EffectTest() {
        engine::BundleTemplates::Reset();
        // FX_Boom is the one entry with a splash: half sizes of 1 around (2, 3) reach (3, 4) but
        // not (3.01, 4). FX_Bomb names it as its impact.
        std::vector<Entry> entries{
            {Kind::Effect, "FX_Hit", 1, "SE_Hit", 0.2f, "", {}, 0},
            {Kind::Effect, "FX_Heal", 1, "SE_Heal", 0.2f, "", {}, 0},
            {Kind::Effect, "FX_Boom", 0.5f, "SE_Boom", 0.2f, "", {1, 1}, 0},
            {Kind::Missile, "FX_Arrow", 0, "SE_Shoot", 0.1f, "", {}, 0},
            {Kind::Missile, "FX_Bomb", 0, "SE_Shoot", 0.1f, "FX_Boom", {}, 0},
        };
        BattleEffectCatalogue::Install(entries);
        engine::AudioOutput::Install(&heard);
        sound = managers->AddComponent<SoundManager>();
        pool = engine::GameObject::Create("EffectPool");
        effects = engine::GameObject::Create("Battle")->AddComponent<EffectManager>();
    }
    ~EffectTest() override {
        // The output points at a member of this fixture, so it is taken out before that member is
        // destroyed.
        engine::AudioOutput::Install(nullptr);
        engine::BundleTemplates::Reset();
    }
    // Copies made under the pool object so far, live or inactive.
    std::size_t Copies() const { return pool->Children().size(); }
    // Counts exact clip names, whichever way they were played.
    int Heard(const std::string& name) const {
        return static_cast<int>(std::count(heard.played.begin(), heard.played.end(), name));
    }

    HeardSounds heard;
    SoundManager* sound = nullptr;
    engine::GameObjectPtr pool;
    EffectManager* effects = nullptr;
    FakeRosters rosters;
};
