// The bar's class upgrades (reverse-type battles) and its build and recall buttons.
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/TileMapManager.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenRules.h"
#include "battle_screens/BattleScreenUnits.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"

namespace {
// Opaque red for the upgrade refusals. The recall button's refusals use white instead.
constexpr engine::Color PURE_RED{1, 0, 0, 1};

void Toast(int id, engine::Color color) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, color);
}

// True only while a battle manager exists, its battle is in play and the panel has not finished. A
// missing panel does not block: only a panel that reports itself finished does.
bool Playing(const engine::Ref<BattleRootPanel>& panel) {
    auto* battle = BattleManager::Instance.Get();
    auto* p = panel.Get();
    return battle && battle->IsPlayBattle() && !(p && p->IsFinished());
}
}  // namespace

void BattleRootBottomController::OnClickUpgrade(int index) {
    // The index becomes both a ClassType and a position in the button and price label arrays, so
    // anything outside 0 to 2 stops here. Taps ignored at this point leave no entry in the input
    // log.
    if (!Playing(mRootPanel) || index < 0 || index > 2) return;
    // Logged before the refusal checks below, so a tap that ends in a toast is recorded like one
    // that buys the upgrade.
    BattleInputLog::Took(BattleAction::ClassUpgrade);
    // A selected card is let go first, even when the upgrade is refused afterwards. The event
    // carries its own copy of the card, so listeners do not hold on to the slot's data.
    if (const CardData* card = SlotCard(mLastSelectedIndex)) {
        EventManager::performNewCommonEventArg(
            card->AnimalProto() ? GAME_EVENT::SHOW_TILES_FOR_ANIMAL : GAME_EVENT::SHOW_TILES_FOR_SKILL, "0",
            std::make_shared<CardData>(*card));
        OnOffSelectedCard(-1);
    }
    auto type = static_cast<ClassType>(index);
    int level = mClassUpgrade[type];
    const auto& table = DataManager::GameSettings().ClassUpgradeNeedElixir;
    auto* model = UserManager::Instance.Get();
    const ::StatProto* stat = model ? model->StatProto() : nullptr;
    using Refusal = BattleScreenRules::UpgradeRefusal;
    // Without a player model or its stats the battle upgrade counts as 0. At most one refusal
    // comes back, so at most one of the two toasts below appears.
    Refusal refusal = BattleScreenRules::CheckClassUpgrade(true, mElixir.Count(), level, stat ? stat->BattleUpgrade : 0, table);
    if (refusal == Refusal::LockedForLevel) Toast(StringConstants::BATTLE_UPGRADE_LOCK_FOR_LEVEL, PURE_RED);
    if (refusal == Refusal::NotEnoughElixir) Toast(StringConstants::NOT_ENOUGH_ELIXIR, PURE_RED);
    if (refusal != Refusal::None) return;
    // Checked before any elixir is taken, so a class with no living animal costs nothing.
    if (!BattleScreenUnits::IsAliveAnimalsWithType(type)) {
        Toast(StringConstants::NOT_EXIST_SUMMONS, PURE_RED);
        return;
    }
    auto slot = static_cast<std::size_t>(index);
    // The current level picks the price and the label then shows the following one. With four
    // prices, level 2 pays table[2] and shows table[3]; level 3 pays table[3], and next is 4, past
    // the end.
    UseToSoulCount(table[static_cast<std::size_t>(level)]);
    int next = level + 1;
    if (!BattleScreenRules::ClassUpgradeStaysOpen(next, table.size()))
        if (auto* button = mButton_Upgrade[slot].Get()) button->interactable = false;
    mClassUpgrade[type] = next;
    // The index is held at the last entry, so after the final purchase the label keeps the last
    // price instead of reading beyond the table.
    if (auto* text = mText_UpgradeElixir[slot].Get())
        text->text = std::to_string(table[std::min(static_cast<std::size_t>(next), table.size() - 1)]);
    BattleScreenUnits::PlayShamanMotion(MainCharacterMotionType::Upgrade);
    BattleScreenUnits::UpgradeAliveAnimals(type, next);
    StopFullEffect();
}

void BattleRootBottomController::OnClickCreateTiles() {
    auto* battle = BattleManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    if (!Playing(mRootPanel) || !game || !game->NextBattleInfo || game->NextBattleInfo->SummonCount == 0) return;
    BattleInputLog::Took(BattleAction::BuildTiles);
    auto* panel = mRootPanel.Get();
    // The same button enters and leaves build mode, and battle->IsCreateTiles remembers which half
    // comes next.
    if (battle->IsCreateTiles) {
        SetupTimeScale();
        if (panel) panel->OnOffCreateTiles(false);
        battle->IsCreateTiles = false;
    } else {
        // The card selection and the animal and skill tiles go away before the build tiles appear,
        // so two kinds of tile are not offered at once. Time then runs at SlowSpeed until the
        // second tap calls SetupTimeScale.
        OnOffSelectedCard(-1);
        if (panel) {
            panel->OnOffAnimalTiles(false);
            panel->OnOffSkillTiles(false);
        }
        engine::Time::SetTimeScale(DataManager::GameSettings().SlowSpeed);
        if (panel) panel->OnOffCreateTiles(true);
        battle->IsCreateTiles = true;
    }
    if (auto* text = mText_CreateCount.Get()) text->color = engine::Color::White();
}

// Works before the battle, where the upgrade and build buttons need one in play. Each refusal
// returns before the log call, so only a recall that is really sent gets recorded.
void BattleRootBottomController::OnClickRecallTiles() {
    auto* model = UserManager::Instance.Get();
    auto* battle = BattleManager::Instance.Get();
    if (auto* panel = mRootPanel.Get(); panel && panel->IsFinished()) return;
    if (model && model->TutorialStep == TutorialStep::CreateID) {
        Toast(StringConstants::CANT_USE_ON_TUTORIAL, engine::Color::White());
        return;
    }
    if (battle && battle->IsPlayBattle()) {
        Toast(StringConstants::ONLY_AVAILABLE_BEFORE_GAME, engine::Color::White());
        return;
    }
    auto* board = TileMapManager::Instance.Get();
    if (!board || board->Hash_SetCreatePos().empty()) {
        Toast(StringConstants::NO_AREA_BUILD, engine::Color::White());
        return;
    }
    // The last position in the container is the one recalled. back() relies on the empty check
    // above.
    engine::Vector3Int last = board->Hash_SetCreatePos().back();
    BattleInputLog::Took(BattleAction::RecallTiles);
    EventManager::performNewCommonEventArg(
        GAME_EVENT::BATTLE_RECALL_TILES,
        engine::Vector3{static_cast<float>(last.x), static_cast<float>(last.y), static_cast<float>(last.z)});
}
