// What the battle tutorial asks of the panel: clearing the choice for a forced step, the pause
// around the monster-count notice, the drag lesson of the first battle, and its summons and ground
// skill at the anchor it places (events 5 and 6).
#include "backend/LiveSaveRecords.h"
#include "battle/BattleScreenSeams.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenUnits.h"
#include "battle_screens/BattleTutorial.h"
#include "battle/TileMapInfo.h"
#include "framework/EventManager.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "framework/GameSaveData.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"

namespace {
// The cell the move lesson wants the animal on. MoveSummon skips the lesson when an animal already
// stands there, the automatic drag aims at it, and CoMoveHelper checks it again before it reports
// success.
constexpr engine::Vector3Int MOVE_CELL{0, -1, 0};
constexpr int POPUP_MONSTER_COUNT = 7;
constexpr int POPUP_MOVE_SUCCESS = 43;
constexpr float AUTO_DRAG_AFTER = 10;
constexpr float AUTO_DRAG_TIME = 0.2f;

// With no opener set, or no popup returned, this finishes at once, so the callers below go
// straight on to restarting the units instead of waiting for a close that cannot come.
engine::Routine CoTutorialPopup(int step) {
    if (!BattleScreens::OpenTutorialPopup) co_return;
    auto popup = BattleScreens::OpenTutorialPopup(step);
    if (popup) co_await popup;
}

engine::Vector2 ScreenOf(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::Main();
    engine::Vector3 p = camera ? camera->WorldToScreenPoint(world) : engine::Vector3{};
    return {p.x, p.y};
}

// The lesson drags the animal for the player: down on it, across to the cell, up there.
engine::Routine CoDragForThePlayer() {
    auto* manager = AnimalManager::Instance.Get();
    // Held as a Ref because the drag spans several frames and the animal may be gone after any of
    // them.
    engine::Ref<AnimalController> animal(manager ? manager->MoveTutorialAnimal() : nullptr);
    if (!animal) co_return;
    engine::Vector3 target{static_cast<float>(MOVE_CELL.x), static_cast<float>(MOVE_CELL.y), 0};
    // The press point is taken once and sent as the second point of each event of the drag; only
    // the first point moves.
    engine::Vector2 press = ScreenOf(animal->transform().Position());
    animal->OnPointerDown({press, press});
    engine::Vector3 start = animal->transform().Position();
    // With frames of 0.06 s the fractions are 0, 0.3, 0.6 and 0.9, then f reaches 0.24 and the
    // loop ends. The fraction stays below 1, so the drag after the loop is what lands on the
    // target before the release.
    for (float f = 0; f < AUTO_DRAG_TIME; f += engine::Time::DeltaTime()) {
        auto* a = animal.Get();
        if (!a) co_return;
        a->OnDrag({ScreenOf(engine::Vector3::Lerp(start, target, f / AUTO_DRAG_TIME)), press});
        co_await engine::NextFrame();
    }
    if (auto* a = animal.Get()) {
        a->OnDrag({ScreenOf(target), press});
        a->OnPointerUp({ScreenOf(target), press});
    }
}
}  // namespace

void BattleRootPanel::InitForTutorial() {
    OnOffAnimalTiles(false);
    OnOffSkillTiles(false);
    if (auto* bottom = mBottomController.Get()) bottom->InitForTutorial();
}

engine::Coroutine BattleRootPanel::CoWaitTutorial() {
    return StartCoroutine(CoTutorialWait(engine::Ref<BattleRootPanel>(this)));
}

engine::Routine BattleRootPanel::CoTutorialWait(engine::Ref<BattleRootPanel> self) {
    if (auto* p = self.Get()) {
        // Hidden here because the helper stopped on the next line never reaches its own line that
        // hides the hint.
        if (auto* hint = p->mObj_MoveHelper.Get()) hint->SetActive(false);
        // Left running, the move helper could open its own popup and restart the units while this
        // notice is still holding them.
        p->StopCoroutine(p->mMoveHelper);
        p->InitForTutorial();
    }
    BattleScreenUnits::StopUnits();
    co_await CoTutorialPopup(POPUP_MONSTER_COUNT);
    BattleScreenUnits::RestartUnits();
}

// Gives nullopt when the cell is already taken, so there is no lesson to wait for. Otherwise the
// handle is also kept in mMoveHelper, which lets CoTutorialWait cut the lesson short.
std::optional<engine::Coroutine> BattleRootPanel::MoveSummon() {
    if (BattleScreenUnits::IsAnimalOn(MOVE_CELL)) return std::nullopt;
    mMoveHelper = StartCoroutine(CoMoveHelper(engine::Ref<BattleRootPanel>(this)));
    return mMoveHelper;
}

engine::Routine BattleRootPanel::CoMoveHelper(engine::Ref<BattleRootPanel> self) {
        if (auto* p = self.Get())
            if (auto* hint = p->mObj_MoveHelper.Get()) hint->SetActive(true);
        float t = 0;
        while (true) {
            // Fetched anew on each pass, since the panel may be destroyed between frames.
            auto* p = self.Get();
            if (!p) co_return;
            // Ends the wait on a move reported by EventMoveSummon; failing that, the drag is
            // played for the player once 10 seconds have added up.
            if (p->mIsMoveSummon) break;
            t += engine::Time::DeltaTime();
            if (t >= AUTO_DRAG_AFTER) {
                co_await CoDragForThePlayer();
                break;
            }
            co_await engine::NextFrame();
        }
        if (auto* p = self.Get())
            if (auto* hint = p->mObj_MoveHelper.Get()) hint->SetActive(false);
        // The flag says only that some move happened, not where it ended. Without an animal on the
        // cell the lesson ends here: no success popup, no pause, and the upgrade popup flag in the
        // save stays as it was.
        if (!BattleScreenUnits::IsAnimalOn(MOVE_CELL)) co_return;
        if (auto* p = self.Get()) p->InitForTutorial();
        BattleScreenUnits::StopUnits();
        co_await CoTutorialPopup(POPUP_MOVE_SUCCESS);
        BattleScreenUnits::RestartUnits();
        if (auto* save = LiveSaveRecords::CurrentGameSave()) save->IsOpenBattleUpgradePopup = true;
}

void BattleRootPanel::EventMoveSummon(std::shared_ptr<Event_CommonEventArg> record) {
    // The pointer form of any_cast gives null for another payload type instead of throwing, so
    // unrelated arguments are ignored. The destination in the move info is not looked at.
    if (record && std::any_cast<std::shared_ptr<AnimalController::MoveInfo>>(&record->arg2)) mIsMoveSummon = true;
}

// Shared by both handlers below: it yields an order only when the payload is TutorialData with a
// card and a live anchor, and the card is of the wanted kind. A card without an AnimalProto gives
// false against animal = true and is turned away.
std::optional<BattleRootPanel::TutorialOrder> BattleRootPanel::TutorialOrderOf(
    const std::shared_ptr<Event_CommonEventArg>& record, bool animal) {
    if (!record) return std::nullopt;
    const auto* data = std::any_cast<std::shared_ptr<BattleTutorial::TutorialData>>(&record->arg2);
    if (!data || !*data || !(*data)->Card || !(*data)->Transform.Get()) return std::nullopt;
    if (((*data)->Card->AnimalProto() != nullptr) != animal) return std::nullopt;
    return TutorialOrder{(*data)->Card, (*data)->Transform.Get()};
}

void BattleRootPanel::TutorialCreateCard(std::shared_ptr<Event_CommonEventArg> record) {
    auto order = TutorialOrderOf(record, true);
    if (!order || mIsFinished) return;
    // Unlike a tap in the hand, nothing here checks the elixir or the remaining summon count
    // before the summon.
    engine::Vector3 position = order->Anchor->transform().Position();
    EventManager::performNewCommonEventArg(
        GAME_EVENT::BATTLE_CREATE_TILES, std::make_shared<TileMapInfo::CreateTileInfo>(position, order->Card->GradeType()));
    BattleScreenUnits::Summon(*order->Card, position);
}

void BattleRootPanel::TutorialUseSkill(std::shared_ptr<Event_CommonEventArg> record) {
    auto order = TutorialOrderOf(record, false);
    if (!order || mIsFinished) return;
    // Applied as a tapped skill (event 44): the bar pays for its selected slot, the fifth after
    // InitForTutorial, and the overlays are withdrawn.
    mTemponarySkillData = std::make_shared<SkillTargetRequest>(order->Card, order->Anchor, SkillUserType::User);
    EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_SKILL_TARGETS, mTemponarySkillData);
}
