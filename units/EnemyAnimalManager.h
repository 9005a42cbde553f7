// The opponent's animals of a versus battle, on the opponent's board. The opponent's AI summons them
// (CoWaitLoadAnimal) from a pool per row or from their figure, parented under "MonsterPool"; the
// manager keeps the live list in arrival order, answers what the opponent-side monsters, healers,
// skills, splashes and the AI ask about them (the queries are AnimalRosterBase's, shared with the
// player's manager; monsters strike only Tankers here), and at the finish kills every one and
// drops Instance, which the AI and the animals read as "the battle is over".
//
// A removed animal gives the opponent's shaman one summon back, at the finish too. Summons still
// arriving hold their cells: GetAliveAnimalPos lists the live animals' cells and then those of the
// summons on their way, so neither the AI's fixed cells nor the board's fallback cell is chosen
// twice. A summon that lands after the finish goes back to the pool; one that cannot be made
// (no animal row, no figure) is logged and its summon given back.
#pragma once
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "battle/UnitRosters.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CanvasBehaviour.h"
#include "framework/EventRecords.h"
#include "units/AnimalRosterBase.h"

class PVPEnemyAnimalController;

class EnemyAnimalManager : public CanvasBehaviour, public AnimalRosterBase<PVPEnemyAnimalController, AnimalRoster> {
public:
    static inline engine::Ref<EnemyAnimalManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Brings one animal of the card onto the cell of `position`: from the pool or its figure, the
    // arrival effect, then the live list and its set-up. Started by the AI.
    engine::Routine CoWaitLoadAnimal(CardData card, engine::Vector3 position);
    void ReturnToPool(PVPEnemyAnimalController* animal);
    void RemoveAnimal(PVPEnemyAnimalController* animal);
    // Every live animal's routines stop (either shaman's defeat).
    void StopAnimals() { StopAll(); }
    void FinishBattle();
    bool IsFinished() const { return mFinished; }

    // The cells taken: the live animals' in alive order, then those of summons on their way.
    const std::vector<engine::Vector3Int>& GetAliveAnimalPos() override;
    // The targets of the player's versus animal (PVPAnimalController): every opponent animal in its
    // reach that its attack type can hit; with isPrioritySlow the nearest not yet slowed or frozen
    // first, else the lowest hit points (the nearest among equals); the last targetCount kept.
    void GetPossibleAttackAnimal(const AnimalUnit& attacker, int targetCount, bool isPrioritySlow,
                                 std::vector<UnitHandle<BattleUnit>>& out);
    using AnimalRosterBase::GetPossibleAttackAnimal;
    // Draw order from the rows of the opponent's board.
    void SetupOrderLayer();

protected:
    bool MonstersStrikeEveryClass() const override { return false; }

private:
    void OnFinishBattle(std::shared_ptr<Event_CommonEventArg> record);
    void GiveSummonBack() const;

    engine::Ref<engine::GameObject> mSummonPool;
    std::vector<engine::Vector3Int> mPendingCells;
    bool mFinished = false;
    struct Keyed {
        float first, second;
        std::size_t index;
    };
    std::vector<Keyed> mKeyed;
};
