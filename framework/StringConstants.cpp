/*
 * Holds the maps from table enumeration values to string ids and the lookups over them, and draws
 * the random loading tip. The typed overloads in the header end up in the integer functions here.
 */
#include "framework/StringConstants.h"

#include "engine/Random.h"

namespace {
// Uses find, since a const map has no operator[] and a miss must add nothing. With GRADE_NAMES, 2
// gives 45 and 9 gives 0.
int Lookup(const std::map<int, int>& names, int value) {
    auto it = names.find(value);
    return it == names.end() ? 0 : it->second;
}
}  // namespace

// Yields 120001 to 120012.
int StringConstants::TIP() { return engine::Random::Range(TIP_MIN, TIP_MAX); }

// Normal 0, Rare 1, Unique 2, Legend 3
const std::map<int, int> StringConstants::GRADE_NAMES{{0, 43}, {1, 44}, {2, 45}, {3, 46}};
// Ground 0, Air 1, Both 2
const std::map<int, int> StringConstants::ATTACK_TYPE_NAMES{{0, 47}, {1, 48}, {2, 49}};
// Possible 0, Impossible 1
const std::map<int, int> StringConstants::SPLASH_TYPE_NAME{{0, 177}, {1, 178}};
// VeryFast 0, Fast 1, Normal 2, Slow 3, VerySlow 4
const std::map<int, int> StringConstants::ATTACK_SPEED_TYPE_NAME{{0, 189}, {1, 190}, {2, 174}, {3, 191}, {4, 192}};
// Tanker 0, Attacker 1, Helper 2, Skill 3
const std::map<int, int> StringConstants::CLASS_TYPE_NAMES{{0, 106}, {1, 107}, {2, 108}, {3, 164}};
// NONE 0, GoldIncrease 1, NormalCardIncrease 2, RareCardGetIncrase 3, UniqueCardGetIncrease 4,
// ExpIncrease 5, UpgradeGoldDecrease 6
const std::map<int, int> StringConstants::SKINBUFF_NAMES{{0, 0},     {1, 10050}, {2, 10051}, {3, 10052},
                                                         {4, 10053}, {5, 10054}, {6, 297}};

// The maps are filled during static initialisation, so do not call these lookups from another
// file's static initialiser, which may run first.
int StringConstants::GradeName(int grade) { return Lookup(GRADE_NAMES, grade); }
int StringConstants::AttackTypeName(int attackType) { return Lookup(ATTACK_TYPE_NAMES, attackType); }
int StringConstants::SplashTypeName(int splashType) { return Lookup(SPLASH_TYPE_NAME, splashType); }
int StringConstants::AttackSpeedTypeName(int attackSpeedType) { return Lookup(ATTACK_SPEED_TYPE_NAME, attackSpeedType); }
int StringConstants::ClassTypeName(int classType) { return Lookup(CLASS_TYPE_NAMES, classType); }
int StringConstants::SkinBuffName(int skinBuffType) { return Lookup(SKINBUFF_NAMES, skinBuffType); }
