/*
 * Shows the pointers and card copies of the battle tutorial and moves it on as the player taps
 * them. OnBattleTutorial stores the step and shows what belongs to it. A tap on a card or ground
 * object starts PlayNextTutorial, which uses the stored step to ask the overlay for the next one
 * and, for summons and the skill, raises an event through Raise. The speed and upgrade buttons end
 * the tutorial through the overlay instead.
 */
#include "battle_screens/BattleTutorial.h"

#include <string>

#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "battle/BattleInputLog.h"
#include "battle/TutorialPlaces.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/TemplateBinding.h"
#include "units/AnimalManager.h"

namespace {
using Step = TutorialDetailStep;

void Show(const engine::Ref<engine::GameObject>& object, bool shown = true) {
    // An object the panel does not have is skipped, so the step methods need no checks of their
    // own.
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The card copy each selecting step shows.
int CardOfStep(Step step) {
    // The numbers index both mCards and the team list, so the deck has to keep this order. -1
    // marks a step without a card.
    switch (step) {
        case Step::SelectAttacker: return 0;
        case Step::SelectTanker: return 1;
        case Step::SelectHelper: return 2;
        case Step::SelectBasicSkill: return 3;
        case Step::SelectGroundSkill: return 4;
        default: return -1;
    }
}

void Play(Step step) {
    // Without a current overlay the request is dropped and the tutorial stays at its step.
    if (auto* overlay = BattleTutorialOverlay::Current()) overlay->PlayingTutorial(step);
}
}  // namespace

void BattleTutorial::Awake() {
    CanvasBehaviour::Awake();
    engine::GameObject& root = gameObject();
    mCards.clear();
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto card = FindControl<CardSlot>(root, "Cards_" + std::to_string(i));
        if (card) BindClick(card->gameObject().GetComponent<engine::Button>(), this, &BattleTutorial::OnClickCard, i);
        // A missing slot is pushed too, so that index i keeps meaning Cards_i.
        mCards.push_back(card);
    }
    mObj_CreateTanker = FindControlRef(root, "Obj_CreateTanker");
    mObj_CreateAttacker = FindControlRef(root, "Obj_CreateAttacker");
    mObj_CreateHelper = FindControlRef(root, "Obj_CreateHelper");
    mObj_UseGroundSkill = FindControlRef(root, "Obj_UseGroundSkill");
    mObj_SkillRange = FindControlRef(root, "Obj_SkillRange");
    mObj_MonsterCount = FindControlRef(root, "Obj_MonsterCount");
    mObj_DoubleSpeed = FindControlRef(root, "Obj_DoubleSpeed");
    mObj_Settings = FindControlRef(root, "Obj_Settings");
    mObj_Elixir = FindControlRef(root, "Obj_Elixir");
    mTransform = FindControlRef(root, "Transform");
    mObj_Upgrades.clear();
    for (int i = 0; i < UPGRADE_COUNT; ++i) mObj_Upgrades.push_back(FindControlRef(root, "Obj_Upgrades_" + std::to_string(i)));
    mObj_Shaman = FindControlRef(root, "Obj_Shaman");
    mObj_Heart = FindControlRef(root, "Obj_Heart");
    mObj_CreateTile = FindControlRef(root, "Obj_CreateTile");
    mObj_SummonBattleUpgradeInfos = FindControlRef(root, "Obj_SummonBattleUpgradeInfos");
    // All five ground objects share one handler; the stored step decides what the tap means.
    for (const char* ground : {"Obj_CreateTanker", "Obj_CreateAttacker", "Obj_CreateHelper", "Obj_UseGroundSkill", "Obj_SkillRange"})
        if (auto* object = FindControlObject(root, ground))
            BindClick(object->GetComponent<engine::Button>(), this, &BattleTutorial::OnClickGround);
    BindClick(FindControl<engine::Button>(root, "Button_QuicklyMode").Get(), this, &BattleTutorial::OnClickQuicklyMode);
    BindClick(FindControl<engine::Button>(root, "Button_Upgrade").Get(), this, &BattleTutorial::OnClickUpgrade);

    auto* game = GameInstanceManager::Instance.Get();
    const auto* battle = game ? game->NextBattleInfo.get() : nullptr;
    // A copy of the team, empty when no battle is set up; ShowCard then looks for card 0.
    mSettingTeam = battle ? battle->SettingTeam : std::vector<int>{};
    InitObjects();
    for (auto& card : mCards)
        if (auto* c = card.Get()) c->gameObject().SetActive(false);
}

// Hides the pointers but not the card copies, which OnClickCard hides one at a time.
void BattleTutorial::InitObjects() {
    for (auto* object : {&mObj_CreateTanker, &mObj_CreateAttacker, &mObj_CreateHelper, &mObj_UseGroundSkill, &mObj_SkillRange,
                         &mObj_Elixir, &mObj_DoubleSpeed, &mObj_MonsterCount, &mObj_Settings, &mObj_Shaman, &mObj_Heart,
                         &mObj_CreateTile, &mObj_SummonBattleUpgradeInfos})
        Show(*object, false);
    for (auto& upgrade : mObj_Upgrades) Show(upgrade, false);
}

// Fills and shows a card copy from the player's own cards. The index must not be negative; one
// past the end does nothing.
void BattleTutorial::ShowCard(int index) {
    auto* slot = index < static_cast<int>(mCards.size()) ? mCards[index].Get() : nullptr;
    if (!slot) return;
    const UserManager* model = UserManager::Instance.Get();
    const int id = index < static_cast<int>(mSettingTeam.size()) ? mSettingTeam[index] : 0;
    // Without a user model the iterator is a mere placeholder; the check below tests the model
    // first and never compares it.
    auto owned = model ? model->HasCard.find(id) : decltype(model->HasCard)::const_iterator{};
    if (!model || owned == model->HasCard.end()) {
        engine::Log::Warning("BattleTutorial: the deck's card " + std::to_string(id) + " at " + std::to_string(index) +
                             " is not among the player's cards");
        return;
    }
    slot->gameObject().SetActive(true);
    // The slot gets its own copy of the card, independent of later changes to the player's
    // collection.
    slot->SetupData(CardSlotType::Battle, std::make_shared<const CardData>(owned->second), true);
}

// Stores the step before showing anything, because PlayNextTutorial picks the follow-up from it.
void BattleTutorial::OnBattleTutorial(TutorialDetailStep step) {
    mBattleStep = step;
    // Clears the previous step's pointers, so only those of the new step are visible.
    InitObjects();
    switch (step) {
        case Step::Elixir: Show(mObj_Elixir); break;
        case Step::BuildGroundInfo: Show(mObj_CreateTile); break;
        case Step::CreateAttacker: Show(mObj_CreateAttacker); break;
        case Step::MonsterCount: Show(mObj_MonsterCount); break;
        case Step::Upgrade:
            for (auto& upgrade : mObj_Upgrades) Show(upgrade);
            break;
        case Step::MainCharacterInfo:
            Show(mObj_Heart);
            Show(mObj_Shaman);
            break;
        case Step::CreateTanker: Show(mObj_CreateTanker); break;
        case Step::CreateHelper: Show(mObj_CreateHelper); break;
        case Step::SelectGround: Show(mObj_UseGroundSkill); break;
        case Step::UseGroundSkill: Show(mObj_SkillRange); break;
        case Step::QuicklyMode: Show(mObj_DoubleSpeed); break;
        case Step::UpgradeButtonTouchOnBattle: Show(mObj_SummonBattleUpgradeInfos); break;
        default:
            // Selecting steps show a card; for the remaining ones, such as FinishSummon, nothing
            // is shown.
            if (int card = CardOfStep(step); card >= 0) ShowCard(card);
            break;
    }
}

// Logs the tap as a tutorial action, hides the tapped copy and starts the next step.
void BattleTutorial::OnClickCard(int index) {
    BattleInputLog::Took(BattleAction::Tutorial);
    if (index >= 0 && index < static_cast<int>(mCards.size()))
        if (auto* card = mCards[index].Get()) card->gameObject().SetActive(false);
    StartCoroutine(PlayNextTutorial(engine::Ref<BattleTutorial>(this)));
}

void BattleTutorial::OnClickGround() {
    BattleInputLog::Took(BattleAction::Tutorial);
    // Hidden at once, so the pointer is gone before the next step is asked for.
    InitObjects();
    StartCoroutine(PlayNextTutorial(engine::Ref<BattleTutorial>(this)));
}

void BattleTutorial::OnClickQuicklyMode() {
    BattleInputLog::Took(BattleAction::Tutorial);
    if (auto* overlay = BattleTutorialOverlay::Current()) overlay->FinishTutorial();
}

void BattleTutorial::OnClickUpgrade() {
    BattleInputLog::Took(BattleAction::Tutorial);
    // The upgrade is made before the tutorial is finished.
    if (auto* animals = AnimalManager::Instance.Get()) animals->UpgradeSummonOnTutorial();
    if (auto* overlay = BattleTutorialOverlay::Current()) overlay->FinishTutorial();
}

// Sends a tutorial event with the card of the given slot and the shared anchor. A missing slot
// gives a null card.
void BattleTutorial::Raise(GAME_EVENT event, int index, engine::Vector3 at) {
    // The anchor is moved first, since the event data refers to it and a receiver reads its
    // position from there.
    if (auto* anchor = mTransform.Get()) anchor->transform().SetPosition(at);
    const CardSlot* slot = index < static_cast<int>(mCards.size()) ? mCards[index].Get() : nullptr;
    auto data = std::make_shared<TutorialData>(slot ? slot->Data() : nullptr, mTransform);
    EventManager::performNewCommonEventArg(event, data);
}

// Takes a reference instead of using this, so a tutorial that is gone by the time the routine
// starts ends it quietly.
engine::Routine BattleTutorial::PlayNextTutorial(engine::Ref<BattleTutorial> self) {
    auto* tutorial = self.Get();
    if (!tutorial) co_return;
    constexpr GAME_EVENT SUMMON = GAME_EVENT::TUTORIAL_CREATE_ANIMAL;
    constexpr GAME_EVENT SKILL = GAME_EVENT::TUTORIAL_USE_SKILL;
    // The step is read once. If Play changes it on the way, the chosen branch still runs to its
    // end. Starting at Elixir, the taps lead through BuildGroundInfo, SelectAttacker and
    // CreateAttacker to FinishSummon.
    switch (tutorial->mBattleStep) {
        case Step::Elixir: Play(Step::BuildGroundInfo); break;
        case Step::BuildGroundInfo: Play(Step::SelectAttacker); break;
        case Step::SelectAttacker: Play(Step::CreateAttacker); break;
        case Step::CreateAttacker:
            // FinishSummon is requested before the summon event here, while the tanker and helper
            // steps raise their event first; keep each order when editing.
            Play(Step::FinishSummon);
            tutorial->Raise(SUMMON, 0, TutorialPlaces::Centre(TutorialPlaces::ATTACKER.cell));
            break;
        // Both information steps lead to the same follow-up.
        case Step::MonsterCount:
        case Step::Upgrade: Play(Step::MainCharacterInfo); break;
        case Step::SelectTanker: Play(Step::CreateTanker); break;
        case Step::CreateTanker:
            tutorial->Raise(SUMMON, 1, TutorialPlaces::Centre(TutorialPlaces::TANKER.cell));
            Play(Step::SelectHelper);
            break;
        case Step::SelectHelper: Play(Step::CreateHelper); break;
        case Step::CreateHelper:
            tutorial->Raise(SUMMON, 2, TutorialPlaces::Centre(TutorialPlaces::HELPER.cell));
            Play(Step::FinishSummon);
            break;
        case Step::SelectBasicSkill: Play(Step::SelectGroundSkill); break;
        case Step::SelectGroundSkill: Play(Step::SelectGround); break;
        case Step::SelectGround: Play(Step::UseGroundSkill); break;
        case Step::UseGroundSkill:
            Play(Step::FinishSummon);
            // Slot 4 is the card CardOfStep gives for SelectGroundSkill; the summons above
            // likewise use slots 0, 1 and 2 of their selecting steps.
            tutorial->Raise(SKILL, 4, TutorialPlaces::Centre(TutorialPlaces::GROUND_SKILL.cell));
            break;
        // A step not listed, such as MainCharacterInfo, has no follow-up here.
        default: break;
    }
    co_await engine::NextFrame();
}
