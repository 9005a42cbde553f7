// The hand's card taps: the checks, the selection, and what a chosen card does next (its overlay
// on the map, or a summon at once in reverse-type battles and with automatic placement).
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "battle/BattleManager.h"
#include "battle/ModeBattleInfos.h"
#include "battle/TileMapManager.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"

namespace {
constexpr engine::Color PURE_RED{1, 0, 0, 1};

void Toast(int id, engine::Color color) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id, color);
}

// A continued stage battle is putting its animals back.
bool IsRestoringContinue() {
    auto* game = GameInstanceManager::Instance.Get();
    // Other battle types fail the cast and count as not restoring.
    auto* stage = game ? dynamic_cast<StageBattleInfo*>(game->NextBattleInfo.get()) : nullptr;
    return stage && stage->ContinueInfo && stage->ContinueInfo->IsSetting;
}

// Prefers the living shaman's position, then the board's summoner cell, and falls back to a
// default cell when there is no board either.
engine::Vector3 ShamanPosition() {
    auto* battle = BattleManager::Instance.Get();
    if (auto* shaman = battle ? battle->ShamanObject() : nullptr) return shaman->transform().Position();
    auto* board = TileMapManager::Instance.Get();
    engine::Vector3Int cell = board ? board->SummonerPos() : engine::Vector3Int{};
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}
}  // namespace

// The refusals come before any change of selection: the first checks return silently, the price
// and summon count ones with a toast. A refused tap therefore leaves the selected card and the
// tiles as they were.
void BattleRootBottomController::OnClickCard(int index) {
    auto* battle = BattleManager::Instance.Get();
    auto* panel = mRootPanel.Get();
    if (!battle || !battle->IsPlayBattle() || (panel && panel->IsFinished())) return;
    if (!IsReverse() && IsRestoringContinue()) return;
    CardSlot* slot = Slot(index);
    if (!slot || !slot->IsActive() || !slot->Data()) return;
    // Logged before the price check, so a tap refused for lack of elixir is still recorded.
    BattleInputLog::Took(BattleAction::Card);
    std::shared_ptr<const CardData> card = slot->Data();
    // Read before OnOffSelectedCard runs, so the comparisons below use the selection as it was
    // when the tap arrived.
    int prev = mLastSelectedIndex;
    if (mElixir.Count() < Price(*card)) {
        Toast(StringConstants::NOT_ENOUGH_ELIXIR, PURE_RED);
        if (index == prev) SetupTimeScale();
        return;
    }
    bool isAnimal = card->AnimalProto() != nullptr;
    auto* game = GameInstanceManager::Instance.Get();
    auto record = game ? game->NextBattleInfo : nullptr;
    // A missing battle record counts as no summons left; skills and reverse-type battles skip this
    // limit.
    if (!IsReverse() && isAnimal && (!record || record->SummonCount <= 0)) {
        Toast(StringConstants::NOT_ENOUGH_SUMMON_COUNT, PURE_RED);
        return;
    }
    if (panel) panel->OnOffCreateTiles(false);
    // A second tap on the same card clears the selection: with card 2 selected, tapping 2 passes
    // -1 and tapping 3 passes 3.
    OnOffSelectedCard(index == prev ? -1 : index);
    if (isAnimal && IsReverse()) {
        EventManager::performNewCommonEventArg(GAME_EVENT::CREATE_COMPLETE_ANIMAL,
                                               std::make_shared<SummonData>(card, ShamanPosition()));
        return;
    }
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (isAnimal && save && save->SummonAutoLocation) {
        // The tap that clears the selection must not summon as well.
        if (index == prev) return;
        auto* board = TileMapManager::Instance.Get();
        auto cell = board ? board->FindNearPosFromCondition(card->ClassType()) : std::nullopt;
        if (!cell) {
            // No free cell for the class: nothing is summoned at the board's origin, nothing is paid.
            Toast(StringConstants::NO_AREA_BUILD, engine::Color::White());
            // The card was already selected above, so the failed placement has to undo that.
            OnOffSelectedCard(-1);
            return;
        }
        EventManager::performNewCommonEventArg(GAME_EVENT::CREATE_COMPLETE_ANIMAL, std::make_shared<SummonData>(card, *cell));
        return;
    }
    // Reached by skills, and by animals when automatic placement is off or no save is loaded. A
    // newly chosen card sends "1", a repeated tap on it "0". The listeners get their own copy of
    // the card, not the slot's object.
    EventManager::performNewCommonEventArg(isAnimal ? GAME_EVENT::SHOW_TILES_FOR_ANIMAL : GAME_EVENT::SHOW_TILES_FOR_SKILL,
                                           index != prev ? "1" : "0", std::make_shared<CardData>(*card));
}
