// The opponent's shaman of a versus battle: the hero on the opponent's shaman cell, at the end of the
// opponent-side monsters' path, and the AI that plays the opponent's stored deck.
//
// The hero (EnemyShamanController.cpp): its hit points come from the opponent's record
// (EnemyStatusHelper), with no shield and no stars; monsters reaching it hurt it; it plays the hero's
// motions and idle loop (HeroFigure). At 0 HP the opponent is defeated at once: the battle is
// decided (one latch with the player's shaman and the flows, so the battle is won or lost once),
// the units stop, FINISH_BATTLE is raised and the victory is sent ("EndPVPBattle", Win) until the
// server takes it; a refusal the server marks final ends after its popup in the lobby. Damage after
// the battle is decided changes nothing.
//
// The AI (EnemyShamanAI.cpp, EnemyShamanChoices.cpp): it earns elixir on a timer while the battle
// plays and, from PlayEnemyAction, draws one action a step (summon, skill card, upgrade of one
// animal) by the settings' weights for that step, picks the card, the cell or the animal, waits for
// the price, acts and pays. Every draw comes from the battle's seeded generator, so a battle
// replays from its seed. A pause holds it; the battle's end stops it; nothing acts after the end.
//
// Trace (category "battle"): "opponent skill <card> at (x,y)", "opponent upgrade <row>#<n> lv<level>",
// "opponent shaman hit <damage> hp=<hp>", "defeat opponent"; summons and deaths are the manager's.
#pragma once
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "backend/EnemyUserData.h"
#include "battle/UnitControls.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "units/EnemyAnimalManager.h"
#include "units/HeroFigure.h"

class EnemyAnimalManager;
class PVPEnemyAnimalController;
class UnitHud;

class EnemyShamanController : public EnemyShamanControl {
public:
    // The opponent's shaman of the running battle (the battle manager's EnemyShaman), set when it is
    // created.
    static inline engine::Ref<EnemyShamanController> Instance;
    static constexpr int MAX_ELIXIR_COUNT = 10;

    // The card to play and where.
    struct SummonInfos {
        CardData Card;
        engine::Vector3Int Pos;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The elixir refill.
    void Update() override;

    // ---- the hero ----
    void HitDamage(float damage);
    void HitAnim();
    void UpdateAnimation(MainCharacterMotionType type, bool isLoop);
    void UpdateAnimation(MainCharacterMotionType type, MainCharacterMotionType nextType, bool isLoop);
    // The player lost: the opponent cheers, looped.
    void WinBattle();
    void OnDead();

    float MaxHp() const { return mMaxHp; }
    float CurrentHp() const { return mCurrentHp; }
    // Its HP overlay, or null in a battle without screens.
    UnitHud* Hud() const;
    BattleActiveType ActiveType() const { return activeType; }
    engine::MeshRenderer* Mesh() const { return mFigure.Mesh(); }

    // ---- the AI ----
    engine::Coroutine PlayEnemyAction() override;
    // Weighted draw: a roll in [0, 100); the first index whose running sum reaches it, else 0.
    int GetActionIndex(std::span<const int> totalPercent);
    // The draw for a given roll.
    static int PickByRoll(std::span<const int> totalPercent, int roll);
    std::optional<SummonInfos> EnemySummonAction(const EnemyUserData& userData);
    std::optional<SummonInfos> EnemySkillAction(const EnemyUserData& userData);
    PVPEnemyAnimalController* EnemyUpgradeAction(const EnemyUserData& userData);

    int SummonCount() const { return mSummonCount; }
    void SetSummonCount(int count) { mSummonCount = count; }
    int CurrentElixir() const { return mCurrentElixirIndex; }
    // The decision loop's step index into the settings' weight arrays.
    int PercentIndex() const { return mPercentIndex; }
    bool IsPlaying() const { return !mCoPlay.IsDone(); }
    const std::array<engine::Vector3Int, 5>& FirstAttackerSummonPos() const { return mFirstAttackerSummonPos; }
    const std::array<engine::Vector3Int, 2>& SecondAttackerSummonPos() const { return mSecondAttackerSummonPos; }
    bool IsCoolingDown(int cardId) const;

    engine::Routine CoPlayEnemyAction();
    engine::Routine CoStartSkillCoolDown(CardData data);
    engine::Routine CoPVPBattleEnd();

private:
    // The opponent's versus deck (an index missing from Decks: none, logged once).
    const std::vector<int>* Deck(const EnemyUserData& userData);
    // Logs an error about the opponent's data once per battle.
    void LogOnce(const std::string& text);
    // Shuffles the Attacker cells with the battle's generator: every cell a random 32-bit key, then
    // a stable sort by key.
    template <std::size_t N>
    void Shuffle(std::array<engine::Vector3Int, N>& cells);
    // The battle has ended (decided, or the opponent's animal manager of its battle finished or gone).
    bool IsFinished() const;
    // A fixed cell is free when it is on the opponent's board and no animal stands or arrives on it.
    bool IsFree(engine::Vector3Int cell, const std::vector<engine::Vector3Int>& taken) const;
    std::optional<engine::Vector3Int> FirstFree(const engine::Vector3Int* cells, std::size_t count,
                                                const std::vector<engine::Vector3Int>& taken) const;

    // ---- the AI's state ----
    std::array<engine::Vector3Int, 5> mFirstAttackerSummonPos{{{-2, 3, 0}, {-2, 4, 0}, {-2, 5, 0}, {0, 3, 0}, {0, 4, 0}}};
    std::array<engine::Vector3Int, 2> mSecondAttackerSummonPos{{{1, 4, 0}, {1, 3, 0}}};
    std::array<engine::Vector3Int, 2> mTankerSummonPos{{{-1, 5, 0}, {2, 4, 0}}};
    std::array<engine::Vector3Int, 2> mHelperSummonPos{{{1, 4, 0}, {-2, 5, 0}}};
    std::vector<CardData> mList_SkillCardCoolDown;
    std::array<int, 3> ClassUpgrades{};  // the class levels summon cards are rated at; nothing raises them
    bool mIsFirstSummon = true;
    float mElixirCreateDelayTime = 0;
    float mElixirDetailValue = 0;
    int mCurrentElixirIndex = 0;
    int mSummonCount = 0;
    int mPercentIndex = 0;
    bool mElixirRuns = false;  // the loop has started: the refill runs while the battle plays
    engine::Coroutine mCoPlay;
    engine::Ref<EnemyAnimalManager> mBattleAnimals;  // the opponent's animals of the battle it plays
    std::set<std::string> mLogged;
    // Scratch of the choices, reused from step to step.
    std::vector<engine::Vector3Int> mTaken;
    std::vector<const CardData*> mCardChoices;
    std::vector<PVPEnemyAnimalController*> mAnimalChoices;

    // ---- the hero ----
    HeroFigure mFigure;
    engine::Ref<UnitHud> mBattleHud;
    float mMaxHp = 0;
    float mCurrentHp = 0;
    BattleActiveType activeType = BattleActiveType::Idle;
    bool mDefeated = false;
};
