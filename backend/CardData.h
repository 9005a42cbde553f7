// One card as a player holds it: id, level, pieces and the stats the server stored. Whether it
// is an animal or a skill card is found by looking its id up in the animal and skill rows
// (the animal row wins when both exist).
#pragma once
#include "data/TableEnums.h"
#include "data/UnitRows.h"
#include "engine/Json.h"

class CardData {
public:
    float Damage = 0;
    int CardPiece = 0;
    float MaxHp = 0;
    int Level = 0;
    int ID = 0;
    bool IsBuy = false;
    float Percent = 0;

    CardData() = default;
    // A new record with the card's identity and stats, without the shop flag or the preview
    // chance. (Plain copies keep every field: maps of cards are copied all the time.)
    static CardData CopyStats(const CardData& other);
    explicit CardData(const ::AnimalProto& row);
    explicit CardData(const ::SkillProto& row);
    CardData(int id, int cardPiece);
    CardData(int id, float percent);

    const ::AnimalProto* AnimalProto() const;
    const ::SkillProto* SkillProto() const;

    // For an id with no row at all these answer 0, empty or the first enumerator.
    int Name() const;
    int Desc() const;
    int NeedElixir() const;
    std::string ResourceName() const;
    ::GradeType GradeType() const;
    ::ClassType ClassType() const;
    float CoolDown() const;
    // The animal's skill at this card level; 0 for an animal without skills or a non-animal.
    int CurrentAnimalSkillID() const;
};
BRACKMOOR_JSON(CardData, (Damage, "Damage"), (CardPiece, "CardPiece"), (MaxHp, "Hp"), (Level, "Level"), (ID, "Id"),
               (IsBuy, "IsBuy"), (Percent, "Percent"))
