/*
 * Drives the tutorial as a small state machine over the step table. PlayingTutorial makes a step
 * current, then places the hand, tells the scene's highlight layer and sets the message, in that
 * order, as each part relies on the one before. A press on the message box reads the row's press
 * column and shows another step, sends a progress update or closes. mResult doubles as the open
 * flag, so closing is what releases the waiting opener. Updates run on a separate child object and
 * check on their return that the overlay still shows the step they were sent for.
 */
#include "lobby/TutorialManager.h"

#include "backend/AnalyticsHelper.h"
#include "backend/AppsFlyerManager.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseQuests.h"
#include "battle/BattleInputLog.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringTable.h"
#include "framework/WindowManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyTutorial.h"
#include "widgets/TutorialTarget.h"

namespace {

using S = TutorialDetailStep;

// Holds the overlay's progress updates, so that stopping the overlay's own routines (a new step
// stops the typing reveal) leaves a waiting answer alone.
class TutorialUpdateRunner : public engine::Component {};

int Number(TutorialDetailStep step) { return static_cast<int>(step); }

// The control a hand points at lies this far above the hand's own rectangle.
constexpr float HAND_CLEARANCE = 60;

void LogOutside(TutorialDetailStep step) {
    engine::Log::Error("TutorialManager: no tutorial step " + std::to_string(Number(step)));
}

// Asked anew at each use: the scene decides which highlight layer is made and where the message
// box starts.
bool InBattleScene() {
    return engine::SceneManager::Current().ActiveSceneName() == GameInstanceManager::BATTLE_SCENE;
}

}  // namespace

void TutorialManager::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mRect_Hand = FindControl<engine::RectTransform>(root, "Rect_Hand");
    // The picture is on the hand's first child, so that child must stay first in the template.
    if (auto* hand = mRect_Hand.Get(); hand && hand->transform().ChildCount() > 0)
        mImage_Hand = engine::Ref<engine::Image>(hand->transform().GetChild(0)->gameObject().GetComponent<engine::Image>());
    mMessage = FindControl<engine::RectTransform>(root, "Message");
    mText_Message = FindControl<engine::Text>(root, "Text_Message");
    mObj_Background = FindControlRef(root, "Obj_Background");
    // The number in the name is the step's value and the array index. Steps without such a
    // rectangle keep an empty reference, which SetupPosData reports as no position.
    for (int i = TutorialSteps::FIRST; i <= TutorialSteps::LAST; ++i)
        mRectTransforms[static_cast<std::size_t>(i)] =
            FindControl<engine::RectTransform>(root, "RectTransforms_" + std::to_string(i));
    auto runner = engine::GameObject::Create("UpdateRunner", &root);
    mUpdateRunner = engine::Ref<engine::Component>(runner->AddComponent<TutorialUpdateRunner>());
    // Set last, so whoever reaches the overlay through Instance finds its controls looked up and
    // its runner made.
    Instance = engine::Ref<TutorialManager>(this);
}

std::shared_ptr<WindowResult<>> TutorialManager::OpenPopup(TutorialDetailStep step) {
    // Checked before the window is touched: an unknown step leaves an open overlay and its result
    // as they are, and the caller gets null.
    if (!TutorialSteps::Find(step)) {
        LogOutside(step);
        return nullptr;
    }
    auto* windows = WindowManager::Instance.Get();
    // A reopened overlay is already on the window stack and must not be put there twice.
    if (!windows || !windows->IsTracked(this)) TrackWindow();
    SetCanvasVisible(true);
    // MoveToHand leaves the hand alone when it finds no place for it, so a hand left over from the
    // last showing has to be hidden here.
    if (auto* hand = mRect_Hand.Get()) hand->gameObject().SetActive(false);
    PlayingTutorial(step);
    // Reopened while open, the earlier opener's result is done now: nothing else would finish it.
    RenewWindowResult(mResult);
    return mResult;
}

void TutorialManager::PlayingTutorial(TutorialDetailStep step) {
    const TutorialStepRow* row = TutorialSteps::Find(step);
    if (!row) {
        LogOutside(step);
        return;
    }
    // Changing the step also cuts off an update still on its way: its answer is applied, but it no
    // longer moves the overlay on, since the step differs from the one it was sent at.
    mTutorialStep = step;
    // The new step may send its own update.
    mUpdateSent = false;
    engine::Trace::Line("tutorial", "step " + std::to_string(Number(step)) + " " + row->name);
    if (auto* background = mObj_Background.Get()) background->SetActive(step != S::ShamanTouch);
    // The hand may point at one of the layer's highlights: the layer is made first.
    MakeLayers();
    MoveToHand(step);
    DoPlaying(step);
    // Comes after MoveToHand, because the message box is moved aside according to where the hand
    // is now.
    SetupMessages(step);
}

// Not a pure read despite the const: a rectangle with a TutorialTarget is first moved onto its
// control, and the values are taken after that.
std::optional<TutorialManager::TutorialPos> TutorialManager::SetupPosData(TutorialDetailStep step) const {
    // The step's value indexes the array directly, so an unknown step has to be turned away first.
    if (!TutorialSteps::Find(step)) return std::nullopt;
    auto* rect = mRectTransforms[static_cast<std::size_t>(Number(step))].Get();
    if (!rect) return std::nullopt;
    // The rectangle goes where the control it points at is now.
    if (auto* target = rect->GetComponent<TutorialTarget>()) target->Place(&gameObject());
    auto v3 = [](engine::Vector2 v) { return engine::Vector3(v.x, v.y, 0); };
    return TutorialPos{v3(rect->AnchoredPosition()), v3(rect->pivot), v3(rect->anchorMin), v3(rect->anchorMax)};
}

void TutorialManager::MoveToHand(TutorialDetailStep step) {
    const TutorialStepRow* row = TutorialSteps::Find(step);
    auto* hand = mRect_Hand.Get();
    if (!row || !hand) return;
    // Also computed for hidden and scene-point hands; the scene point replaces it below.
    std::optional<TutorialPos> pos = SetupPosData(step);
    engine::GameObject* parent = &gameObject();
    auto* image = mImage_Hand.Get();
    switch (row->hand) {
        case TutorialHand::Hand1:
            if (image) image->sprite = mHand_01;
            break;
        case TutorialHand::Hand2:
            if (image) image->sprite = mHand_02;
            break;
        case TutorialHand::Hand2InRect:
            if (image) image->sprite = mHand_02;
            // Here the hand joins the rectangle's own parent, so the copied anchors refer to the
            // same space as the rectangle's. The other cases put it directly under the overlay.
            if (auto* rect = mRectTransforms[static_cast<std::size_t>(Number(step))].Get())
                if (auto* above = rect->gameObject().Parent()) parent = above;
            break;
        case TutorialHand::ScenePoint: {
            engine::GameObject* point = engine::FindNamed(row->scenePoint, false);
            if (!point) {
                engine::Log::Warning(std::string("TutorialManager: no scene object ") + row->scenePoint);
                // Leaves before the hand is touched, so it keeps its place and visibility from the
                // step before.
                return;
            }
            // With anchors and pivot all at the middle, the local point counts from the centre of
            // the overlay.
            constexpr engine::Vector3 centre{0.5f, 0.5f, 0};
            pos = TutorialPos{ChangeWorldToLocal(point->transform().Position()), centre, centre, centre};
            break;
        }
        case TutorialHand::Hidden:
            hand->gameObject().SetActive(false);
            return;
    }
    // Without a rectangle the hand stays as it was.
    if (!pos) return;
    hand->gameObject().SetActive(true);
    // The parent comes before PutHand, since anchors and anchored position are relative to it.
    hand->transform().SetParent(parent, false);
    PutHand(*pos);
}

// Shared by MoveToHand and LateUpdate; it changes the placement only, never the hand's parent,
// picture or visibility.
void TutorialManager::PutHand(const TutorialPos& pos) {
    auto* hand = mRect_Hand.Get();
    if (!hand) return;
    hand->pivot = {pos.Pivot.x, pos.Pivot.y};
    hand->anchorMin = {pos.AnchorMin.x, pos.AnchorMin.y};
    hand->anchorMax = {pos.AnchorMax.x, pos.AnchorMax.y};
    // Set after the pivot and anchors, which define what the anchored position is measured from.
    hand->SetAnchoredPosition({pos.HandPos.x, pos.HandPos.y});
}

void TutorialManager::LateUpdate() {
    // The hand stays on its control while the control moves (a page gliding in, a popup opening)
    // or appears after the step began (the moved summon's circle).
    auto* hand = mRect_Hand.Get();
    if (!IsOpen() || !hand || !hand->gameObject().ActiveSelf()) return;
    const TutorialStepRow* row = TutorialSteps::Find(mTutorialStep);
    // A scene point is converted once, in MoveToHand, and is not followed afterwards.
    if (!row || row->hand == TutorialHand::Hidden || row->hand == TutorialHand::ScenePoint) return;
    auto* rect = mRectTransforms[static_cast<std::size_t>(Number(mTutorialStep))].Get();
    // Only a rectangle with a TutorialTarget can move with its control; for the others the first
    // placement stands.
    if (!rect || !rect->GetComponent<TutorialTarget>()) return;
    if (auto pos = SetupPosData(mTutorialStep)) PutHand(*pos);
}

engine::Vector3 TutorialManager::ChangeWorldToLocal(engine::Vector3 world) const {
    auto* camera = engine::Camera::Main();
    // Without a main camera the world coordinates are used as screen coordinates unchanged.
    engine::Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    // The overlay's screen is the rectangle two levels up; failing that, the nearest one there is.
    engine::GameObject* above = gameObject().Parent();
    engine::GameObject* twoUp = above ? above->Parent() : nullptr;
    engine::RectTransform* space = nullptr;
    // The order is the preference: once a rectangle is found, the later candidates are skipped.
    for (engine::GameObject* at : {twoUp, above, &gameObject()})
        if (at && !space) space = at->GetComponent<engine::RectTransform>();
    if (!space) return {screen.x, screen.y, 0};
    engine::Rect r = space->GetRect();
    return {screen.x - (r.x + r.width * space->pivot.x), screen.y - (r.y + r.height * space->pivot.y), 0};
}

// The missing flag belongs to the caller, one for each template. MakeLayers tries again at every
// step while it has no layer, and the flag keeps that from logging the same error each time.
engine::GameObject* TutorialManager::MakeLayer(const char* path, int siblingIndex, bool& missing) {
    if (!engine::Resources::HasTemplate(path)) {
        // Messages and the hand still work without the highlights.
        if (!missing) engine::Log::Error(std::string("TutorialManager: no highlight template ") + path);
        missing = true;
        return nullptr;
    }
    auto made = engine::Instantiate(engine::Resources::Load(path), &gameObject());
    if (!made) return nullptr;
    // The template's children are background, rectangles, message and hand; index 2 puts the layer
    // between the rectangles and the message.
    made->transform().SetSiblingIndex(siblingIndex);
    return made.get();
}

// May be called repeatedly: a layer that exists is kept, and a failed one leaves the reference
// empty for another try.
void TutorialManager::MakeLayers() {
    if (InBattleScene()) {
        auto* game = GameInstanceManager::Instance.Get();
        if (game && game->IsReverseBattleInfo()) return;
        if (!mBattleTutorial)
            mBattleTutorial = engine::Ref<engine::GameObject>(MakeLayer(GameDef::StringDef::BATTLE_TUTORIAL, LAYER_INDEX,
                                                                     mBattleTemplateMissing));
        return;
    }
    if (!mLobbyTutorial)
        mLobbyTutorial = engine::Ref<engine::GameObject>(MakeLayer(GameDef::StringDef::LOBBY_TUTORIAL, LAYER_INDEX,
                                                                    mLobbyTemplateMissing));
}

void TutorialManager::DoPlaying(TutorialDetailStep step) {
    // Does nothing after PlayingTutorial, which has made the layer already; it serves a direct
    // call of DoPlaying.
    MakeLayers();
    if (InBattleScene()) {
        auto* game = GameInstanceManager::Instance.Get();
        if (game && game->IsReverseBattleInfo()) return;
        if (auto* layer = Battle()) layer->OnBattleTutorial(step);
        return;
    }
    if (auto* layer = Lobby()) layer->OnLobbyTutorial(step);
}

LobbyTutorial* TutorialManager::Lobby() const {
    auto* object = mLobbyTutorial.Get();
    return object ? object->GetComponent<LobbyTutorial>() : nullptr;
}

BattleTutorialLayer* TutorialManager::Battle() const {
    auto* object = mBattleTutorial.Get();
    return object ? object->GetComponent<BattleTutorialLayer>() : nullptr;
}

engine::GameObject* TutorialManager::MessageBox() const {
    auto* box = mMessage.Get();
    return box ? &box->gameObject() : nullptr;
}

void TutorialManager::SetupMessages(TutorialDetailStep step) {
    const TutorialStepRow* row = TutorialSteps::Find(step);
    if (!row) return;
    // The position is settled by overrides, the last match winning. UpgradeSummonTouchOnBattle in
    // a battle first gets mBattleTutorialPos and ends with mLobbyTutorialPos, so changing the
    // battle position does not move that step's box.
    engine::Vector3 at = mLobbyTutorialPos;
    if (InBattleScene()) at = mBattleTutorialPos;
    else if (step == S::MergeInfo || step == S::SynergyInfo) at = {0, 0, 0};
    else if (step == S::CardSetInfo || step == S::ShamanTouch) at = mLobbyBottomMessage;
    if (step == S::CardSettingInfoDeck || step == S::CardSettingInfoTabs) at = {0, -400, 0};
    if (step == S::CardSettingInfoList || step == S::MoveSuccess || step == S::UpgradeSummonTouchOnBattle ||
        step == S::UpgradeButtonTouchOnBattle)
        at = mLobbyTutorialPos;
    if (auto* box = mMessage.Get()) box->SetAnchoredPosition({at.x, at.y});
    KeepMessageOffHand();

    if (auto* text = mText_Message.Get()) text->text.clear();
    mCurrentTextLength = 0;
    mTotalText.clear();
    // The typing reveal; progress updates run on their own runner and go on.
    StopAllCoroutines();

    // Logged before the exit for steps without a message, so these are counted too; a step shown
    // twice is logged twice.
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->LogTutorial(Number(step), row->name);
    AnalyticsHelper::LogTutorial(Number(step), row->name);

    if (step == S::UpgradeSummonTouchOnBattle) {
        // Calling an empty std::function would throw, and outside a battle none is set.
        if (OnOffTutorialCircle) OnOffTutorialCircle(true);
        // PlayingTutorial has just switched the background on for this step. It takes touches, so
        // it has to go before the circle in the battle can be pressed.
        if (auto* background = mObj_Background.Get()) background->SetActive(false);
    }

    auto* box = MessageBox();
    // Id 0 means a step without a message. Its box is hidden and with it the button behind
    // OnClickMessage, so something else has to move the tutorial on.
    if (row->messageId == 0) {
        if (box) box->SetActive(false);
        return;
    }
    if (box) box->SetActive(true);
    if (auto* text = mText_Message.Get()) text->text = StringTable::GetString(row->messageId);
}

void TutorialManager::KeepMessageOffHand() {
    auto* box = mMessage.Get();
    auto* hand = mRect_Hand.Get();
    if (!box || !hand || !hand->gameObject().ActiveInHierarchy()) return;
    // The message takes touches: lying on what the hand points at, it would stop the press the
    // step waits for. It goes to the other half of the screen.
    engine::Rect message = box->ScreenRect(), pointed = hand->ScreenRect();
    // Rectangles that merely touch do not count. The clearance stretches the hand's upward: a box
    // spanning y 165 to 335 misses a hand at 80 to 160, but with 60 added the hand reaches 220
    // and, if they also meet in x, the box moves.
    bool overlaps = message.x < pointed.x + pointed.width && pointed.x < message.x + message.width &&
                    message.y < pointed.y + pointed.height + HAND_CLEARANCE && pointed.y < message.y + message.height;
    if (!overlaps) return;
    engine::Vector2 at = box->AnchoredPosition();
    // Mirrored across the anchor: a box at 250 goes to -250. Zero has no mirror image, so a
    // centred box takes the bottom position instead.
    box->SetAnchoredPosition({at.x, at.y != 0 ? -at.y : mLobbyBottomMessage.y});
}

engine::Routine TutorialManager::CoWaitText(int stringId) {
    mTotalText = StringTable::GetString(stringId);
    // A copy of its own, as SetupMessages clears mTotalText.
    const std::string total = mTotalText;
    // Runs once more than the text has bytes, from nothing shown to all shown: 25 bytes take 26
    // waits of 0.04 s, about 1.04 s.
    for (std::size_t k = 0; k <= total.size(); ++k) {
        mCurrentTextLength = static_cast<int>(k);
        if (auto* text = mText_Message.Get())
            text->text = total.substr(0, k) + "<color=#ffffff00>" + total.substr(k) + "</color>";
        co_await engine::WaitForSeconds(TEXT_REVEAL_SECONDS);
    }
}

void TutorialManager::OnClickMessage() {
    // A press on a closed overlay is dropped before it reaches the battle's input log.
    if (!IsOpen()) return;
    // In a battle tutorial the overlay's taps pace the battle: they are in its input log.
    BattleInputLog::Took(BattleAction::Tutorial);
    const TutorialStepRow* row = TutorialSteps::Find(mTutorialStep);
    if (!row) return;
    switch (row->press) {
        case TutorialPress::Ignore: return;
        case TutorialPress::Next: PlayingTutorial(row->next); return;
        case TutorialPress::Finish: FinishTutorial(); return;
        case TutorialPress::UpdateThenShaman:
        // The overlay stays as it is until the answer arrives; CoWaitUpdateTutorial then shows
        // ShamanTouch or finishes.
        case TutorialPress::UpdateThenFinish: StartUpdate(); return;
        case TutorialPress::UpdateAndFinish:
            // Sent before closing and not waited for: the answer is still applied, and finds the
            // overlay closed.
            StartUpdate();
            FinishTutorial();
            return;
        case TutorialPress::CloseToLobby:
            if (auto* layer = Lobby()) layer->InitObjects();
            CloseEveryPopup();
            // OpenPopup rather than PlayingTutorial: it tracks the overlay again should closing
            // the popups have taken it off the stack, and gives it a fresh result.
            OpenPopup(row->next);
            return;
        case TutorialPress::FinishLobby:
        case TutorialPress::FinishLobbyAndPopups:
            // The main page enables its buttons.
            EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAL_FINISH);
            StartUpdate();
            FinishTutorial();
            if (row->press == TutorialPress::FinishLobbyAndPopups) CloseEveryPopup();
            return;
    }
}

void TutorialManager::StartUpdate() {
    // One update per shown step: each advances the server's progress by one.
    if (mUpdateSent) return;
    // Set before sending, so further presses during the wait send nothing; a failed request clears
    // it again.
    mUpdateSent = true;
    UpdateTutorial();
}

// Neither reads nor sets mUpdateSent: the limit of one update for each step is kept by StartUpdate
// alone.
engine::Coroutine TutorialManager::UpdateTutorial() {
    auto* runner = mUpdateRunner.Get();
    if (!runner) return {};
    return runner->StartCoroutine(CoWaitUpdateTutorial(engine::Ref<TutorialManager>(this), mTutorialStep,
                                                       mTutorialStep == S::CardSettingInfoTabs));
}

// Static, with the overlay passed as a reference, because the overlay may be gone when a wait
// ends. It is fetched and checked anew after each wait.
engine::Routine TutorialManager::CoWaitUpdateTutorial(engine::Ref<TutorialManager> overlay, TutorialDetailStep sentAt,
                                                      bool block) {
    auto request = LobbyCalls::Send<RequestUpdateTutorial, ResponseUpdateTutorial>(RequestUpdateTutorial{}, block);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) {
        // The progress is unchanged (the network showed why): a press may try again.
        if (auto* o = overlay.Get(); o && o->mTutorialStep == sentAt) o->mUpdateSent = false;
        co_return;
    }
    // Applied before the overlay is looked at, so the progress is taken over even if the overlay
    // has closed or moved on.
    co_await LobbyCalls::CoApply(request->Result);
    auto* o = overlay.Get();
    if (!o || !o->IsOpen() || o->mTutorialStep != sentAt) co_return;
    // The row is there: an open overlay's current step has passed the table check in
    // PlayingTutorial.
    const TutorialStepRow* row = TutorialSteps::Find(sentAt);
    if (row->press == TutorialPress::UpdateThenShaman) o->PlayingTutorial(S::ShamanTouch);
    else if (row->press == TutorialPress::UpdateThenFinish) o->FinishTutorial();
}

void TutorialManager::FinishTutorial() {
    // Whichever layers exist are reset here; Close by itself leaves the highlights as they are.
    if (auto* layer = Battle()) layer->InitObjects();
    if (auto* layer = Lobby()) layer->InitObjects();
    Close();
}

void TutorialManager::Close() {
    auto* windows = WindowManager::Instance.Get();
    if (windows && windows->IsTracked(this)) UntrackWindow();
    SetCanvasVisible(false);
    // Moved out first, so IsOpen is already false when the waiter is released, and a second Close
    // finds nothing to finish.
    if (auto result = std::move(mResult)) result->Done();
}

void TutorialManager::CloseEveryPopup() {
    if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
}

// Null also comes back for a step outside the table, so callers check the result before waiting on
// it.
std::shared_ptr<WindowResult<>> OpenTutorial(TutorialDetailStep step) {
    if (auto* tutorial = TutorialManager::Instance.Get()) return tutorial->OpenPopup(step);
    engine::Log::Error("No tutorial overlay in this scene for step " + std::to_string(static_cast<int>(step)));
    return nullptr;
}
