// The battle scene's registry of the player's summoned animals. It summons animals (from a pool per
// animal row, or from the "BattlePrefab" figure), keeps the alive list in the order summoning
// completed, answers what monsters, skills, splashes and healers ask about the animals, applies
// class battle upgrades, saves the board for a continued stage battle and summons it again after
// the reload, and clears everything when the battle finishes. One per battle scene (Instance).
//
// Queries sort stably (equal keys keep alive-list order) and keep the last or the first n as each
// says. The per-frame ones (a monster's attack targets, a healer's targets) fill the caller's list
// and allocate nothing once warm.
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

class AnimalController;
class MonsterController;
class StageBattleInfo;

class AnimalManager : public CanvasBehaviour, public AnimalControl {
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
    void ReturnToPoolForTemponary();
    void ReturnToPool(AnimalController* animal);
    void RemoveAnimal(AnimalController* animal);
    void FinishBattle();
    std::optional<engine::Vector3> LastTemponaryAnimalPos() const;

    // ---- the roster (the board's and the flows' faces) ----
    std::size_t AnimalCount() const override { return mList_AliveAnimal.size(); }
    BattleUnit* AliveAnimalAt(std::size_t index) const override;
    AnimalController* AliveSummonAt(std::size_t index) const;
    const std::vector<engine::Vector3Int>& GetAliveAnimalPos() override;
    const std::vector<engine::Vector3Int>& List_AlivePos() const { return mList_AlivePos; }
    void OnOffAnimalColliders(bool isOn, const CardData* card) override;
    std::vector<BattleUnit*> GetAnimalListWithRange(const std::vector<engine::Vector3>& positions) override;
    std::vector<BattleUnit*> GetAnimalOnSplash(float minX, float maxX, float minY, float maxY) override;
    std::vector<BattleUnit*> GetAnimalForHp(int targetCount, bool isDescending) override;
    std::vector<BattleUnit*> GetAnimalsWithType(ClassType type) override;
    std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3 conditionPos, int targetCount,
                                                             bool isFirstTargetAttacker) override;
    BattleUnit* GetLowHpAnimal() override;
    void StopAnimals() override;
    void RestartAnimals() override;
    engine::Coroutine SetAnimalsOnContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo) override;
    void SetupContinueInfo(StageBattleInfo& info) override;
    int GetSameAnimalCount(int cardId) const override;

    // ---- targeting of the units ----
    // A monster's targets: the nearest animals it may strike (only Tankers outside reverse-type
    // battles), farthest of them first.
    void GetPossibleAttackAnimal(const MonsterController& monster, int targetCount,
                                 std::vector<UnitHandle<AnimalController>>& out);
    // A healer's targets: the most hurt animals in its reach (itself included), least hurt first.
    void GetPossibleHealAnimal(const AnimalController& healer, int maxCount,
                               std::vector<UnitHandle<AnimalController>>& out);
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

    // Summons started and not yet on the board or dropped (tests and the bench).
    int PendingSummons() const { return mPendingSummons; }

private:
    engine::Routine CoWaitLoadAnimal(CardData card, engine::Vector3 position, bool isTemponary);
    engine::Routine CoWaitContinueGame(std::vector<std::pair<engine::Vector3, int>> animalInfo);
    void OnFinishBattle(std::shared_ptr<Event_CommonEventArg> record);
    AnimalController* TakePooled(int rowId);
    void DropSummon(engine::Vector3 position, bool isTemponary);
    bool IsReverse() const;

    std::vector<engine::Vector3Int> mList_AlivePos;
    std::vector<engine::Ref<AnimalController>> mList_AliveAnimal;
    std::map<int, std::deque<engine::Ref<AnimalController>>> mDic_ProtoIDAnimal;
    engine::Ref<AnimalController> mLastTemponaryAnimal;
    engine::Ref<engine::GameObject> mSummonPool;
    engine::Ref<AnimalController> mDragged;
    bool mFinished = false;
    int mPendingSummons = 0;
    int mNextSerial = 0;
    // Scratch of the per-frame queries: (key, index in the alive list).
    std::vector<std::pair<float, std::size_t>> mScratch;
};
