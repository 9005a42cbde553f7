/*
 * Dresses one board square for its state and turns a tap on it into a game event. AddParts puts
 * the parts on the template, Awake finds them again, and SetupSprite then sets the look and the
 * type that OnTap later checks. Taps are read from the frame's input events, so every square that
 * updates tests the same tap and the ray decides which one answers. The card set beforehand
 * chooses between summoning and the skill preview.
 */
#include "battle/SelectTiles.h"

#include "battle/BattleHooks.h"
#include "battle/BattleInputLog.h"
#include "battle/SkillTargetRequest.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Input.h"
#include "engine/UiInput.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/InterfaceAnimation.h"
#include "framework/ResourceManager.h"

namespace {
// The shared ground sprites; their field names when no resource manager is there (tests, tools),
// so the three looks stay apart.
std::string GroundSprite(TileType type) {
    auto* resources = ResourceManager::Instance.Get();
    switch (type) {
        case TileType::Green: return resources && !resources->Ground_Green.empty() ? resources->Ground_Green : "Ground_Green";
        case TileType::Red: return resources && !resources->Ground_Red.empty() ? resources->Ground_Red : "Ground_Red";
        case TileType::Wave:
            return resources && !resources->Ground_Purple.empty() ? resources->Ground_Purple : "Ground_Purple";
    }
    return {};
}
}  // namespace

SelectTiles* SelectTiles::AddParts(engine::GameObject& root) {
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->size = {kSideAtScale1, kSideAtScale1};
    sprite->sortingOrder = 10;
    auto blink = std::make_shared<engine::AnimatorController>();
    blink->name = "WaveMarker";
    blink->states.push_back({"Blink", 1.5f, false});
    auto* anim = root.AddComponent<engine::Animator>();
    anim->SetController(blink);
    anim->SetEnabled(false);
    root.AddComponent<engine::Collider2D>()->size = {kSideAtScale1, kSideAtScale1};
    return root.AddComponent<SelectTiles>();
}

void SelectTiles::Awake() {
    CanvasBehaviour::Awake();
    mCurrentSprite = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    mAnim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void SelectTiles::SetupSprite(TileType type) {
    // Switched off first, so that a blink left from an earlier setup does not run on under the new
    // look.
    if (auto* anim = mAnim.Get()) anim->SetEnabled(false);
    mType = type;
    auto* sprite = mCurrentSprite.Get();
    if (type == TileType::Wave) {
        transform().localScale = {1, 1, 1};
        if (sprite) sprite->sprite = GroundSprite(type);
        // The routine starts only on an active object; on an inactive one just the sprite and
        // scale are set.
        if (gameObject().ActiveInHierarchy()) StartCoroutine(CoWaveMarker());
        return;
    }
    transform().localScale = {mTileScale.x, mTileScale.y, 0};
    if (sprite) sprite->sprite = GroundSprite(type);
}

engine::Routine SelectTiles::CoWaveMarker() {
    co_await ExtensionComponents::StartUIAnimation(this, mAnim.Get());
    // The square hides itself once the blink ends, so it has to be activated again before its next
    // use.
    gameObject().SetActive(false);
}

void SelectTiles::Update() {
    const auto& events = engine::Input::FrameEvents();
    // The index counts all events of the frame, not just taps: a tap after one other event is
    // passed on as 1.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == engine::InputKind::Tap) OnTap(events[i].position, static_cast<int>(i));
}

void SelectTiles::OnTap(engine::Vector2 screenPoint, int eventIndex) {
    // A tap on a control over the board (a card of the hand, a button) is the control's alone.
    if (BattleHooks::PausePopupShowing() || engine::UiInput::IsPointerOverUi(screenPoint)) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Collider2D* hit = engine::Collider2D::Raycast(*camera, screenPoint);
    // The ray may meet another square or object, so only the square it hits goes on, and then only
    // when Green and holding a card.
    if (!hit || &hit->gameObject() != &gameObject() || mType != TileType::Green || !mCardData) return;
    // Logged after the checks have passed, so ignored taps leave no entry.
    BattleInputLog::Took(BattleAction::Cell, eventIndex);
    if (mCardData->AnimalProto()) {
        EventManager::performNewCommonEventArg(GAME_EVENT::CREATE_COMPLETE_ANIMAL, transform().Position());
        return;
    }
    auto request = std::make_shared<SkillTargetRequest>(mCardData, &gameObject(), SkillUserType::User);
    EventManager::performNewCommonEventArg(GAME_EVENT::SHOW_RANGE_SKILL_TILES, request);
}
