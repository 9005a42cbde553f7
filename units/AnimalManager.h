// The battle scene's registry of the player's summoned animals. It summons animals (from a pool per
// animal row, or from the "BattlePrefab" figure), keeps the alive list in the order summoning
// completed, answers what monsters, skills, splashes and healers ask about the animals, applies
// class battle upgrades, saves the board for a continued stage battle and summons it again after
// the reload, and clears everything when the battle finishes. One per battle scene (Instance).
//
// The live list, the pool and the queries it shares with the opponent's manager are
// AnimalRosterBase's.
//
// Summons and restores that complete after the finish put their animal back in the pool; a card
// without an animal row, or a figure the bundle lacks, is logged and its summon dropped, the tile
// given back (BATTLE_RECALL_TILES).
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backend/CardData.h"
#include "battle/UnitControls.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CanvasBehaviour.h"
#include "framework/EventRecords.h"
#include "units/AnimalRosterBase.h"

class AnimalController;
class StageBattleInfo;

class AnimalManager : public CanvasBehaviour, public AnimalRosterBase<AnimalController, AnimalControl> {
public:
    static inline engine::Ref<AnimalManager> Instance;
    static constexpr const char* SUMMON_POOL = "SummonPool";
    static constexpr const char* TUTORIAL_CIRCLE = "TutorialCircle";
    static constexpr const char* TUTORIAL_CIRCLE_PREFAB = "Prefab/TutorialCircle";

    void Awake() override;
    void OnDestroy() override;

    // ---- summoning and the pool ----
    // Starts the summon (or, with isTemponary, a placement preview) and returns at once.
    void CreateOrGetAnimal(const CardData& card, engine::Vector3 position, bool isTemponary);
    // The same summon of the versus form whose Attackers fight the opponent's animals
    // (PVPAnimalController, for a newly made object); no battle flow asks for it.
    void CreateOrGetPVPAnimal(const CardData& card, engine::Vector3 position);
    void ReturnToPoolForTemponary();
    void ReturnToPool(AnimalController* animal);
    void RemoveAnimal(AnimalController* animal);
    void FinishBattle();
    std::optional<engine::Vector3> LastTemponaryAnimalPos() const;

    // ---- the flows' face ----
    BattleUnit* GetLowHpAnimal() override;
    void StopAnimals() override;
    void RestartAnimals() override;
    engine::Coroutine SetAnimalsOnContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo) override;
    void SetupContinueInfo(StageBattleInfo& info) override;
    int GetSameAnimalCount(int cardId) const override;

    // ---- the player's own questions ----
    std::vector<BattleUnit*> GetAnimalListWithSkillReach(int reach, int limitCount);
    bool IsAliveAnimalsWithType(ClassType type) const;
    bool IsClickSummon() const;
    void InitClickSummons();

    // ---- whole board ----
    void OnOffAnimalsRecallButton(bool isOn);
    void UpgradeAliveAnimals(ClassType type, int upgradeLevel);
    void SetupOrderLayer();

    // ---- the battle tutorial ----
    void OnOffTutorialCircle(bool isOn);
    void UpgradeSummonOnTutorial();
    AnimalController* MoveTutorialAnimal() const;

    // ---- drags: one at a time ----
    bool BeginDrag(AnimalController* animal);
    void EndDrag(AnimalController* animal);
    AnimalController* DraggedAnimal() const;

protected:
    // Outside reverse-type battles monsters strike only Tankers.
    bool MonstersStrikeEveryClass() const override { return IsReverse(); }

private:
    engine::Routine CoWaitLoadAnimal(CardData card, engine::Vector3 position, bool isTemponary, bool isPVP);
    engine::Routine CoWaitContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo);
    void OnFinishBattle(std::shared_ptr<Event_CommonEventArg> record);
    void DropSummon(engine::Vector3 position, bool isTemponary);
    bool IsReverse() const;

    engine::Ref<AnimalController> mLastTemponaryAnimal;
    engine::Ref<engine::GameObject> mSummonPool;
    engine::Ref<AnimalController> mDragged;
    bool mFinished = false;
};
