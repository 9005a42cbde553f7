/*
 * Builds card records from table rows or from bare ids, and answers questions about a card by
 * looking its id up in the tables. No row pointer is stored: each getter searches again, trying
 * the animals first and then the skills, so changing ID changes what the card is. Stats such as
 * Damage and MaxHp are held in the record itself and do not follow the tables after construction.
 */
#include "backend/CardData.h"

#include "data/DataManager.h"

// Copies field by field, so a new stat in CardData has to be added here as well or it falls back
// to its default.
CardData CardData::CopyStats(const CardData& other) {
    CardData copy;
    copy.ID = other.ID;
    copy.Damage = other.Damage;
    copy.CardPiece = other.CardPiece;
    copy.MaxHp = other.MaxHp;
    copy.Level = other.Level;
    return copy;
}

CardData::CardData(const ::AnimalProto& row)
    : Damage(row.AttackDamage), CardPiece(0), MaxHp(row.MaxHP), Level(row.Level), ID(row.ID) {}

// Skill rows give no hit points, so MaxHp is 0.
CardData::CardData(const ::SkillProto& row) : Damage(row.Damage), CardPiece(0), MaxHp(0), Level(row.Level), ID(row.ID) {}

CardData::CardData(int id, int cardPiece) : CardPiece(cardPiece), ID(id) {}

// Only the type of the second argument separates this from the piece constructor: (7, 3) sets
// pieces and (7, 0.5f) sets the chance. A plain 0.5 is a double and ambiguous between the two.
CardData::CardData(int id, float percent) : CardPiece(0), ID(id), Percent(percent) {}

const ::AnimalProto* CardData::AnimalProto() const { return DataManager::Animals().Find(ID); }
const ::SkillProto* CardData::SkillProto() const { return DataManager::Skills().Find(ID); }

int CardData::Name() const {
    if (auto* a = AnimalProto()) return a->Name;
    if (auto* s = SkillProto()) return s->Name;
    return 0;
}

int CardData::Desc() const {
    if (auto* a = AnimalProto()) return a->Desc;
    if (auto* s = SkillProto()) return s->Desc;
    return 0;
}

int CardData::NeedElixir() const {
    if (auto* a = AnimalProto()) return a->NeedElixir;
    if (auto* s = SkillProto()) return s->NeedElixir;
    return 0;
}

std::string CardData::ResourceName() const {
    if (auto* a = AnimalProto()) return a->ResourcesName;
    if (auto* s = SkillProto()) return s->IconName;
    return {};
}

::GradeType CardData::GradeType() const {
    if (auto* a = AnimalProto()) return a->GradeType;
    if (auto* s = SkillProto()) return s->GradeType;
    return ::GradeType::Normal;
}

::ClassType CardData::ClassType() const {
    if (auto* a = AnimalProto()) return a->ClassType;
    return ::ClassType::Skill;
}

float CardData::CoolDown() const {
    // Answered before the skill lookup, so an id present in both tables has no cooldown, in line
    // with the animal row winning.
    if (AnimalProto()) return 0;
    if (auto* s = SkillProto()) return static_cast<float>(s->CoolDown);
    return 0;
}

int CardData::CurrentAnimalSkillID() const {
    const ::AnimalProto* a = AnimalProto();
    // A first entry of 0 counts as having no skills, just like an empty list.
    if (!a || a->SkillID.empty() || a->SkillID.front() == 0) return 0;
    // The settings turn the card level into a position in the skill list. With three skills,
    // position 1 picks the second, and position 5 is cut to 2, the last.
    std::size_t index = static_cast<std::size_t>(DataManager::GameSettings().GetUpgradeConditionLevel(Level));
    // A settings list longer than the animal's skills keeps the last skill.
    if (index >= a->SkillID.size()) index = a->SkillID.size() - 1;
    return a->SkillID[index];
}
