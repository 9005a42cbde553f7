/*
 * Runs the bottom bar of a battle: the hand of cards, the elixir gauge that pays for them, the
 * class upgrade buttons and the tile counter. Awake takes the stage items out of the battle
 * record, Open prepares the gauge, upgrade levels and hand, and Update charges the gauge during
 * play. OnOffSelectedCard stores the chosen card's index, and CompleteSummon or CompleteSkill then
 * charges that card and clears the selection. Changes to the gauge's count are followed by
 * SetupElixirInfo, which also refreshes which cards can be paid for.
 */
#include "battle_screens/BattleRootBottomController.h"

#include <algorithm>

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle/StatusHelper.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenRules.h"
#include "battle_screens/BattleScreenUnits.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/TemplateBinding.h"

namespace {
std::shared_ptr<BattleInfoBase> Record() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo : nullptr;
}

// Gives 0 without a user model too, so Awake then starts with a full gauge just as at tutorial
// step 0.
int TutorialStepNumber() {
    auto* model = UserManager::Instance.Get();
    return model ? static_cast<int>(model->TutorialStep) : 0;
}
}  // namespace

void BattleRootBottomController::Awake() {
    DialogBase::Awake();
    FindControls();
    mRootPanel = engine::Ref<BattleRootPanel>(gameObject().Parent() ? gameObject().Parent()->GetComponentInParent<BattleRootPanel>()
                                                                    : nullptr);
    auto record = Record();
    if (record) {
        if (const ItemProto* item = BattleInfoBase::GetStageItems(ItemType::SummonCount)) {
            record->SummonCount += static_cast<int>(item->Value);
            record->RemoveItem(ItemType::SummonCount);
        }
    }
    for (auto& button : mButton_Upgrade)
        if (auto* b = button.Get()) b->gameObject().SetActive(IsReverse());
    // Kept in a field because the item leaves the record here, while Open and DoubleSpeedElixir
    // still need the decrease to compute the charge delay.
    mSoulDecrease = 0;
    if (record)
        if (const ItemProto* item = BattleInfoBase::GetStageItems(ItemType::SoulRechargeDecrease)) {
            mSoulDecrease = item->Value;
            record->RemoveItem(ItemType::SoulRechargeDecrease);
        }
    mElixir.SetDelayTime(BattleElixir::CreateDelayTime(BaseDelay(), 0, mSoulDecrease, false));
    mElixir.Reset(TutorialStepNumber() == 0 ? MAX_ELIXIR_COUNT : DataManager::GameSettings().BattleStartElixirCount);
    SetupElixirInfo();
}

void BattleRootBottomController::FindControls() {
    engine::GameObject& root = gameObject();
    for (int i = 0; i < HAND_SIZE; ++i) {
        auto* object = FindControlObject(root, "CardSlot_" + std::to_string(i));
        mCardSlot[static_cast<std::size_t>(i)] = engine::Ref<CardSlot>(object ? object->GetComponent<CardSlot>() : nullptr);
        if (object) BindClick(object->GetComponent<engine::Button>(), this, &BattleRootBottomController::OnClickCard, i);
    }
    for (int i = 0; i < 3; ++i) {
        auto index = static_cast<std::size_t>(i);
        mText_UpgradeElixir[index] = FindControl<engine::Text>(root, "Text_UpgradeElixir_" + std::to_string(i));
        mButton_Upgrade[index] = FindControl<engine::Button>(root, "Button_Upgrade_" + std::to_string(i));
        BindClick(mButton_Upgrade[index].Get(), this, &BattleRootBottomController::OnClickUpgrade, i);
    }
    mText_CreateCount = FindControl<engine::Text>(root, "Text_CreateCount");
    mText_Elixir = FindControl<engine::Text>(root, "Text_Elixir");
    mProgress_Elixir = FindControl<ProgressBar>(root, "Progress_Elixir");
    mObj_ElixirMax = FindControlRef(root, "Obj_ElixirMax");
    mAnim_SoulFullEffect = FindControl<engine::Animator>(root, "Anim_SoulFullEffect");
    BindClick(FindControl<engine::Button>(root, "Button_CreateTiles").Get(), this,
              &BattleRootBottomController::OnClickCreateTiles);
    BindClick(FindControl<engine::Button>(root, "Button_RecallTiles").Get(), this,
              &BattleRootBottomController::OnClickRecallTiles);
}

void BattleRootBottomController::RegisterEventHandlers() {
    EventManager::Register<&BattleRootBottomController::RecallSelf>(this, GAME_EVENT::BATTLE_RECALL_SELF);
    EventManager::Register<&BattleRootBottomController::TutorialCreateAnimal>(this, GAME_EVENT::TUTORIAL_CREATE_ANIMAL);
    EventManager::Register<&BattleRootBottomController::EventBattleUpgradeSummon>(this, GAME_EVENT::BATTLE_UPGRADE_SUMMON);
}

bool BattleRootBottomController::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

float BattleRootBottomController::BaseDelay() const {
    const GameSettingProto& settings = DataManager::GameSettings();
    return IsReverse() ? settings.ReverseElixirCreateDelayTime : settings.BattleElixirCreateDelayTime;
}

void BattleRootBottomController::Open(bool isTutorial) {
    DialogBase::Open();
    // The cast gives null without a record or for another kind of battle, and the upgrade levels
    // then start at 0.
    auto* stage = dynamic_cast<StageBattleInfo*>(Record().get());
    bool continued = stage && stage->IsContinueGame && stage->ContinueInfo;
    mClassUpgrade[ClassType::Tanker] = continued ? stage->ContinueInfo->TankerUpgradeLevel : 0;
    mClassUpgrade[ClassType::Attacker] = continued ? stage->ContinueInfo->AttackerUpgradeLevel : 0;
    mClassUpgrade[ClassType::Helper] = continued ? stage->ContinueInfo->HelperUpgradeLevel : 0;
    float synergy = StatusHelper::GetBuffOnSynergy(SynergyBuffType::ElixirChargeTimeDecrease);
    mElixir.SetDelayTime(BattleElixir::CreateDelayTime(BaseDelay(), synergy, mSoulDecrease, false));
    SetupTeamSetting();
    mElixir.Reset(isTutorial ? MAX_ELIXIR_COUNT : DataManager::GameSettings().BattleStartElixirCount);
    SetupElixirInfo();
    mIsSpeedUp = false;
    const auto& table = DataManager::GameSettings().ClassUpgradeNeedElixir;
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto* text = mText_UpgradeElixir[i].Get()) text->text = table.empty() ? "-" : std::to_string(table[0]);
        if (auto* button = mButton_Upgrade[i].Get()) button->interactable = true;
    }
    UpdateTileCount();
}

// Sorts a copy, so the record's own order stays. Positions past the end of the team count as 0, an
// empty slot, and mList_SettingTeam keeps the id even of a card that is not held.
void BattleRootBottomController::SetupTeamSetting() {
    auto record = Record();
    std::vector<int> ids = record ? record->SettingTeam : std::vector<int>{};
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (save && save->CardAutoSort && TutorialStepNumber() > static_cast<int>(TutorialStep::ClickLobby)) {
        // Sorting puts the zeros first, so the stable partition moves them behind the cards while
        // keeping the ascending order: {30, 0, 10} becomes {0, 10, 30} and then {10, 30, 0}.
        std::sort(ids.begin(), ids.end());
        std::stable_partition(ids.begin(), ids.end(), [](int id) { return id != 0; });
    }
    mList_SettingTeam.clear();
    auto* model = UserManager::Instance.Get();
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        int id = i < ids.size() ? ids[i] : 0;
        mList_SettingTeam.push_back(id);
        CardSlot* slot = mCardSlot[i].Get();
        if (!slot) continue;
        const CardData* owned = nullptr;
        if (model && id != 0)
            if (auto it = model->HasCard.find(id); it != model->HasCard.end()) owned = &it->second;
        if (id != 0 && !owned)
            engine::Log::Warning(
                engine::Format("BattleRootBottomController: card {0} of the hand is not held; its slot stays empty", {id}));
        // The slot gets its own copy of the card, so later changes in the user's HasCard do not
        // reach the hand until it is set up again.
        if (!owned) slot->SetupData(CardSlotType::Battle, nullptr, false);
        else slot->SetupData(CardSlotType::Battle, std::make_shared<const CardData>(*owned), true);
    }
}

void BattleRootBottomController::Update() {
    auto* battle = BattleManager::Instance.Get();
    if (!battle || !battle->IsPlayBattle()) return;
    if (mElixir.Tick(engine::Time::DeltaTime())) RaiseFull();
    SetupElixirInfo();
}

void BattleRootBottomController::RaiseFull() {
    if (auto* anim = mAnim_SoulFullEffect.Get()) anim->SetEnabled(true);
    EventManager::performNewCommonEvent(GAME_EVENT::FULL_ELIXIR);
}

void BattleRootBottomController::StopFullEffect() {
    if (auto* anim = mAnim_SoulFullEffect.Get()) {
        anim->SetEnabled(false);
        anim->transform().localScale = engine::Vector3::One();
    }
}

// Answers null for an index out of range such as -1, and for a slot that is missing, inactive or
// without a card. The pointer belongs to the slot's data, so do not keep it past a new SetupData.
const CardData* BattleRootBottomController::SlotCard(int index) const {
    CardSlot* slot = Slot(index);
    return slot && slot->IsActive() && slot->Data() ? slot->Data().get() : nullptr;
}

CardSlot* BattleRootBottomController::Slot(int index) const {
    return index >= 0 && index < HAND_SIZE ? mCardSlot[static_cast<std::size_t>(index)].Get() : nullptr;
}

// The affordability check and the spending both take the price from here, so a card costs what was
// checked, synergy included.
int BattleRootBottomController::Price(const CardData& card) const {
    return BattleScreenRules::CardPrice(card.NeedElixir(),
                                        StatusHelper::GetBuffOnSynergy(SynergyBuffType::ElixirCountDecrease, card.ID));
}

void BattleRootBottomController::SetupElixirInfo() {
    int count = mElixir.Count();
    if (auto* text = mText_Elixir.Get()) {
        // The count changes a few times a minute; the text is written only then.
        std::string shown = std::to_string(count);
        if (text->text != shown) text->text = std::move(shown);
    }
    // Shown from a count of 10 on. Below, each held card is compared at its synergy price: one
    // that costs 4 passes at a count of 4 and fails at 3.
    if (auto* max = mObj_ElixirMax.Get()) max->SetActive(count > 9);
    if (auto* bar = mProgress_Elixir.Get()) bar->SetFillAmount(mElixir.BarFill());
    for (int i = 0; i < HAND_SIZE; ++i)
        if (const CardData* card = SlotCard(i)) Slot(i)->UpdateGrayScales(count >= Price(*card));
}

void BattleRootBottomController::UseToSoulCount(int count) {
    mElixir.Spend(count);
    SetupElixirInfo();
}

// The delay is computed anew from the base rather than from the current delay, so a second call
// does not speed it up further. Open goes back to the normal delay.
void BattleRootBottomController::DoubleSpeedElixir() {
    mIsSpeedUp = true;
    float synergy = StatusHelper::GetBuffOnSynergy(SynergyBuffType::ElixirChargeTimeDecrease);
    mElixir.SetDelayTime(BattleElixir::CreateDelayTime(BaseDelay(), synergy, mSoulDecrease, true));
}

void BattleRootBottomController::SetupTimeScale() {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    int speed = BattleScreenRules::UsableSpeed(save ? save->QuicklySpeed : 1);
    engine::Time::SetTimeScale(static_cast<float>(speed));
}

// An index of -1 matches no slot and so clears the selection and the enlarged scale. The chosen
// card becomes the last sibling to be drawn over its neighbours; slots are reached through
// mCardSlot, so this does not disturb their indices.
void BattleRootBottomController::OnOffSelectedCard(int index) {
    mLastSelectedIndex = index;
    for (int i = 0; i < HAND_SIZE; ++i) {
        CardSlot* slot = Slot(i);
        if (!slot) continue;
        bool selected = i == index;
        slot->OnClickButton(selected);
        float scale = selected ? 1.3f : 1.0f;
        slot->transform().localScale = {scale, scale, 1};
        if (selected) slot->transform().SetAsLastSibling();
    }
}

void BattleRootBottomController::InitForTutorial() {
    OnOffSelectedCard(-1);
    // Set after OnOffSelectedCard, which would overwrite it with -1: no slot looks selected, yet
    // CompleteSummon will look for its card at index 4.
    mLastSelectedIndex = 4;
}

// The card is looked up before OnOffSelectedCard(-1) clears the index. Every held card with an
// AnimalProto starts its cooldown, not just the played one. Without a selected card nothing is
// spent, but the cooldowns, the motion and the event still happen.
void BattleRootBottomController::CompleteSummon() {
    const CardData* card = SlotCard(mLastSelectedIndex);
    for (int i = 0; i < HAND_SIZE; ++i)
        if (const CardData* held = SlotCard(i); held && held->AnimalProto()) Slot(i)->StartCoolDown(false);
    BattleScreenUnits::PlayShamanMotion(MainCharacterMotionType::Summon);
    if (card) UseToSoulCount(Price(*card));
    OnOffSelectedCard(-1);
    EventManager::performNewCommonEvent(GAME_EVENT::NOT_FULL_ELIXIR);
    StopFullEffect();
}

// Unlike a summon, a skill does nothing at all without a selected card, and it cools down its own
// slot only.
void BattleRootBottomController::CompleteSkill() {
    int index = mLastSelectedIndex;
    const CardData* card = SlotCard(index);
    if (!card) return;
    BattleScreenUnits::PlayShamanMotion(MainCharacterMotionType::Skill);
    UseToSoulCount(Price(*card));
    Slot(index)->StartCoolDown(true);
    OnOffSelectedCard(-1);
    EventManager::performNewCommonEvent(GAME_EVENT::NOT_FULL_ELIXIR);
    StopFullEffect();
}

// The scripted summon charges the card's plain NeedElixir, without the synergy reduction in Price,
// and leaves the selection and cooldowns alone.
void BattleRootBottomController::TutorialCreateAnimal(std::shared_ptr<Event_CommonEventArg> record) {
    auto order = BattleRootPanel::TutorialOrderOf(record, true);
    if (!order) return;
    BattleScreenUnits::PlayShamanMotion(MainCharacterMotionType::Summon);
    UseToSoulCount(order->Card->NeedElixir());  // never below 0
}

// std::stoi throws on text that does not start with a number or does not fit an int; such an event
// is dropped, as is a refund of 0 or less.
void BattleRootBottomController::RecallSelf(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record) return;
    int refund = 0;
    try {
        refund = std::stoi(record->arg1);
    } catch (...) {
        return;
    }
    if (refund <= 0) return;
    if (mElixir.Refund(refund)) RaiseFull();
    SetupElixirInfo();
}

// Text that cannot be parsed throws before UseToSoulCount is called, so nothing is spent and the
// event is dropped.
void BattleRootBottomController::EventBattleUpgradeSummon(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record) return;
    try {
        UseToSoulCount(std::stoi(record->arg1));
    } catch (...) {
    }
}

void BattleRootBottomController::UpdateTileCount() {
    auto record = Record();
    if (auto* text = mText_CreateCount.Get()) {
        text->text = std::to_string(record ? record->SummonCount : 0);
        text->color = engine::Color::White();
    }
}

// The counter is refreshed in any case; closing the tile panel, returning to the saved speed and
// clearing IsCreateTiles happen only during play.
void BattleRootBottomController::UpdateCreateTileCount() {
    UpdateTileCount();
    auto* battle = BattleManager::Instance.Get();
    if (!battle || !battle->IsPlayBattle()) return;
    if (auto* panel = mRootPanel.Get()) panel->OnOffCreateTiles(false);
    SetupTimeScale();
    battle->IsCreateTiles = false;
}

// The panel to switch is the grandparent of the counter's text, so moving Text_CreateCount to
// another depth in the template would make this act on a different object.
void BattleRootBottomController::OnOffCreateTiles(bool isOn) {
    auto* text = mText_CreateCount.Get();
    engine::GameObject* panel = text ? text->gameObject().Parent() : nullptr;
    panel = panel ? panel->Parent() : nullptr;
    if (panel) panel->SetActive(isOn);
}
