// What the player's and the opponent's animal managers share: the live list in the order summoning
// completed, the pool of hidden animals per row id, the cells the animals stand on, and the
// targeting queries that monsters, healers, skills and splashes ask. TAnimal is the side's kind
// (AnimalController, PVPEnemyAnimalController), TFace the board's face the manager installs
// (AnimalControl for the player's, AnimalRoster for the opponent's).
//
// Queries sort stably (equal keys keep alive-list order) and keep the last or the first n as each
// says. The per-frame ones (a monster's attack targets, a healer's targets) fill the caller's list
// and allocate nothing once warm.
#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "battle/BattleUnit.h"
#include "battle/TileMapManager.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class AnimalUnit;
class CardData;
class MonsterController;

template <class TAnimal, class TFace>
class AnimalRosterBase : public TFace {
public:
    // ---- the board's face ----
    std::size_t AnimalCount() const override { return mList_AliveAnimal.size(); }
    BattleUnit* AliveAnimalAt(std::size_t index) const override;
    TAnimal* AliveSummonAt(std::size_t index) const;
    const std::vector<engine::Vector3Int>& GetAliveAnimalPos() override;
    const std::vector<engine::Vector3Int>& List_AlivePos() const { return mList_AlivePos; }
    void OnOffAnimalColliders(bool isOn, const CardData* card) override;
    std::vector<BattleUnit*> GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) override;
    std::vector<BattleUnit*> GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) override;
    std::vector<BattleUnit*> GetAnimalForHp(int targetCount, bool isDescending) override;
    std::vector<BattleUnit*> GetAnimalsWithType(ClassType type) override;
    std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3 conditionPos, int targetCount,
                                                             bool isFirstTargetAttacker) override;

    // ---- targeting of the units ----
    // A monster's targets: the nearest animals it may strike (only Tankers, unless the side lets
    // monsters strike every class), farthest of them first.
    void GetPossibleAttackAnimal(const MonsterController& monster, int targetCount, std::vector<UnitHandle<AnimalUnit>>& out);
    // A healer's targets: the most hurt animals in its reach (itself included), least hurt first.
    void GetPossibleHealAnimal(const AnimalUnit& healer, int maxCount, std::vector<UnitHandle<AnimalUnit>>& out);

    // Summons started and not yet on the board or dropped (tests and the bench).
    int PendingSummons() const { return mPendingSummons; }

protected:
    // Monsters strike every class of animal on this side (the player's, in reverse-type battles).
    virtual bool MonstersStrikeEveryClass() const = 0;
    // The front of the row's pool queue, skipping freed entries; null when it is empty.
    TAnimal* TakePooled(int rowId);
    // Files an animal with a row under its row id (once: a figure queued twice would be handed to two
    // summons) and hides it.
    void FilePooled(TAnimal* animal);
    void StopAll();
    // Each live animal's mesh takes the draw order of its row on the board.
    void OrderOn(const TileDictionary& tiles);
    // Every live animal with a row dies, each of a copy of the list (a death takes it out of the
    // list); then the lists and the pools are emptied.
    void KillAll();

    std::vector<engine::Vector3Int> mList_AlivePos;
    std::vector<engine::Ref<TAnimal>> mList_AliveAnimal;
    std::map<int, std::deque<engine::Ref<TAnimal>>> mDic_ProtoIDAnimal;
    int mPendingSummons = 0;
    int mNextSerial = 0;
    // Scratch of the per-frame queries: (key, index in the alive list).
    std::vector<std::pair<float, std::size_t>> mScratch;
};
