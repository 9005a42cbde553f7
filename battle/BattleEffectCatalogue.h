// The "BattleEffect" bundle: one text catalogue ("effects.csv", its format in the bundle's
// README.md) with a line per effect and missile, turned into the bundle's object templates.
//
//   effect    an EffectController with its sound, a ParticleSystem playing for the duration, an
//             AudioSource holding the sound, and a BattleEffectSplash when it has splash half sizes
//   missile   a MissileController with its impact effect and launch sound, and a small trigger
//             collider; it also carries an EffectController, so a unit that strikes in melee with
//             the same name (a boss row of either reach) can show it as its hit effect
//   gate      a BattleGate whose animator holds the closing animation (the duration)
//   pathhint  a BattleHelpWay with its path finder (added through BattleHooks::AddPathFinder)
//   material  a named asset without parts (the background material of chapter 2)
//
// A malformed line is left out with one error naming the file and line; the other lines load.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Vector.h"

namespace BattleEffectCatalogue {

enum class Kind { Effect, Missile, Gate, PathHint, Material };

struct Entry {
    Kind kind = Kind::Effect;
    std::string name;
    float duration = 0;      // seconds the effect plays
    std::string sound;       // empty: silent
    float soundLength = 0;   // seconds
    std::string impact;      // missiles: the effect played at the target, empty for a direct hit
    engine::Vector2 splash;  // effects: half width and half height of the splash; zero for none
    int line = 0;
};

// Every good line, in file order; `errors` gets one text per line left out.
std::vector<Entry> Parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors);
std::shared_ptr<const engine::Template> MakeTemplate(const Entry& entry);

// Makes these entries the bundle's templates (tests give their own).
void Install(std::vector<Entry> entries);
// Reads the bundle's catalogue and installs it, once per run.
void EnsureInstalled();
// The installed entries.
const std::vector<Entry>& Entries();

}  // namespace BattleEffectCatalogue
