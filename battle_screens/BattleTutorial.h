// The battle's layer of the tutorial overlay in the first three stage battles: the highlight of
// each step the overlay plays here, copies of the hand's cards to tap, and the taps that lead on.
// Tapping a card copy or the highlighted ground plays the next step; the summon and skill steps
// then ask the battle screen to summon the card (event 5 TUTORIAL_CREATE_ANIMAL) or cast it
// (event 6 TUTORIAL_USE_SKILL) at the anchor, with a TutorialData of the card and the anchor.
//
// The tutorial overlay (lobby/TutorialManager) makes it from "Prefab/Tutorial/BattleTutorial" and
// hands it every step (BattleTutorialLayer).
#pragma once
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "battle_screens/BattleTutorialLayer.h"
#include "cards/slot/CardSlot.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CanvasBehaviour.h"
#include "framework/GameEvent.h"

class BattleTutorial : public CanvasBehaviour, public BattleTutorialLayer {
public:
    static constexpr int CARD_COUNT = 5;
    static constexpr int UPGRADE_COUNT = 3;

    // The argument of events 5 and 6: the card to summon or cast, and the anchor placed where.
    struct TutorialData {
        TutorialData(std::shared_ptr<const CardData> card, engine::Ref<engine::GameObject> transform)
            : Card(std::move(card)), Transform(std::move(transform)) {}
        std::shared_ptr<const CardData> Card;
        engine::Ref<engine::GameObject> Transform;
    };

    void Awake() override;
    void OnBattleTutorial(TutorialDetailStep step) override;
    void InitObjects() override;

    void OnClickCard(int index);
    void OnClickGround();
    void OnClickQuicklyMode();
    void OnClickUpgrade();

    TutorialDetailStep BattleStep() const { return mBattleStep; }

    std::vector<engine::Ref<CardSlot>> mCards;
    engine::Ref<engine::GameObject> mObj_CreateTanker;
    engine::Ref<engine::GameObject> mObj_CreateAttacker;
    engine::Ref<engine::GameObject> mObj_CreateHelper;
    engine::Ref<engine::GameObject> mObj_UseGroundSkill;
    engine::Ref<engine::GameObject> mObj_SkillRange;
    engine::Ref<engine::GameObject> mObj_MonsterCount;
    engine::Ref<engine::GameObject> mObj_DoubleSpeed;
    engine::Ref<engine::GameObject> mObj_Settings;
    engine::Ref<engine::GameObject> mObj_Elixir;
    engine::Ref<engine::GameObject> mTransform;
    std::vector<engine::Ref<engine::GameObject>> mObj_Upgrades;
    engine::Ref<engine::GameObject> mObj_Shaman;
    engine::Ref<engine::GameObject> mObj_Heart;
    engine::Ref<engine::GameObject> mObj_CreateTile;
    engine::Ref<engine::GameObject> mObj_SummonBattleUpgradeInfos;
    std::vector<int> mSettingTeam;

private:
    // Shows copy `index` with the deck's card `index` (the account's record of it).
    void ShowCard(int index);
    static engine::Routine PlayNextTutorial(engine::Ref<BattleTutorial> self);
    // Places the anchor and raises `event` with the card of copy `index`.
    void Raise(GAME_EVENT event, int index, engine::Vector3 at);

    TutorialDetailStep mBattleStep = TutorialDetailStep::ClickStageButton;
};
