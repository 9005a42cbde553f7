/*
 * A burst runs in two layers: the controller hands out icons, and each icon then flies by itself.
 * Play gathers icons from the pool, making more when it runs dry, and a coroutine starts them one
 * at a time toward the counter's rect. An icon fades and moves in two parallel coroutines, and the
 * end of the move pools it again. Awake has to run before Play, since it finds the top bar's
 * counters and sets the Instance that landing icons return through.
 */
#include "lobby/CurrencyController.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/ResourceManager.h"
#include "lobby/LobbyHooks.h"

namespace {
engine::RectTransform* RectAt(const char* path) {
    auto* root = engine::GameObject::Find("MainCanvas");
    auto* found = root ? root->transform().Find(path) : nullptr;
    return found ? found->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void CurrencyController::Awake() {
    Instance = engine::Ref<CurrencyController>(this);
    if (auto* templete = gameObject().transform().Find("CurrencyTemplete")) {
        mCurrencyTemplete = engine::Ref<engine::GameObject>(&templete->gameObject());
        templete->gameObject().SetActive(false);
    }
    mRect_Gold = engine::Ref<engine::RectTransform>(RectAt("MainRootPanel/Profile/TopCurrency/Obj_Gold"));
    mRect_Gem = engine::Ref<engine::RectTransform>(RectAt("MainRootPanel/Profile/TopCurrency/Obj_Gem"));
    mRect_Heart = engine::Ref<engine::RectTransform>(RectAt("MainRootPanel/Profile/TopCurrency/Obj_Heart"));
}

engine::RectTransform* CurrencyController::TargetOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::Gold: return mRect_Gold.Get();
        case CurrencyType::Gem: return mRect_Gem.Get();
        case CurrencyType::Heart: return mRect_Heart.Get();
        case CurrencyType::UpgradeBead:
            // The bead button is looked up when first needed, not in Awake, and again whenever the
            // kept reference is null; without the hook there is no target.
            if (!mRect_Bead && LobbyHooks::ProfileBeadButton)
                mRect_Bead = engine::Ref<engine::RectTransform>(LobbyHooks::ProfileBeadButton());
            return mRect_Bead.Get();
        default: return nullptr;
    }
}

void CurrencyController::Play(CurrencyType type, bool isCountOne) { Play(type, isCountOne ? 1 : ITEM_COUNT); }

void CurrencyController::Play(CurrencyType type, int count) {
    // Drawn above the screen that asked.
    gameObject().transform().SetAsLastSibling();
    std::vector<engine::Ref<CurrencyMove>> icons;
    // With 4 icons pooled, a count of 15 reuses 4 and makes 11. Icons that cannot be made are left
    // out, and a count of zero or less launches none.
    for (int i = 0; i < count; ++i)
        if (auto* icon = CreateOrGetSlot()) icons.emplace_back(icon);
    StartCoroutine(CoMoveToTarget(type, std::move(icons)));
}

CurrencyMove* CurrencyController::CreateOrGetSlot() {
    while (!mQueue_Slots.empty()) {
        engine::Ref<CurrencyMove> slot = mQueue_Slots.front();
        mQueue_Slots.pop_front();
        if (auto* icon = slot.Get()) return icon;
    }
    auto* templete = mCurrencyTemplete.Get();
    engine::GameObject* parent = templete ? templete->Parent() : &gameObject();
    auto made = engine::Instantiate(engine::Resources::Load(ICON_TEMPLATE), parent);
    auto* icon = made ? made->GetComponent<CurrencyMove>() : nullptr;
    if (icon) ++mMade;
    return icon;
}

void CurrencyController::ReturnToPool(CurrencyMove* slot) {
    if (!slot) return;
    slot->gameObject().SetActive(false);
    engine::Ref<CurrencyMove> ref(slot);
    // An icon queued twice could be given to two bursts at once, so a second return adds nothing.
    if (std::find(mQueue_Slots.begin(), mQueue_Slots.end(), ref) == mQueue_Slots.end()) mQueue_Slots.push_back(ref);
}

engine::Routine CurrencyController::CoMoveToTarget(CurrencyType type, std::vector<engine::Ref<CurrencyMove>> icons) {
    engine::RectTransform* target = TargetOf(type);
    if (!target) {
        for (auto& icon : icons) ReturnToPool(icon.Get());
        co_return;
    }
    engine::Ref<engine::RectTransform> targetRef(target);
    for (auto& icon : icons) {
        if (auto* move = icon.Get()) move->Play(type, targetRef.Get());
        // The wait also follows an icon that has gone, so the others keep their rhythm: in a full
        // burst the fifteenth starts about 14 * 0.05 = 0.7 s after the first.
        co_await engine::WaitForSeconds(LAUNCH_INTERVAL);
    }
}

void CurrencyMove::Awake() {
    mImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    mRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void CurrencyMove::SetupImage(CurrencyType type) {
    auto* resources = ResourceManager::Instance.Get();
    auto* image = mImage.Get();
    if (!resources || !image) return;
    switch (type) {
        case CurrencyType::Gold: image->sprite = resources->CurrencyGold; break;
        case CurrencyType::Gem: image->sprite = resources->CurrencyGem; break;
        case CurrencyType::Heart: image->sprite = resources->CurrencyHeart; break;
        case CurrencyType::UpgradeBead: image->sprite = resources->CurrencyBead; break;
        default: break;
    }
}

void CurrencyMove::Play(CurrencyType type, engine::RectTransform* target) {
    gameObject().SetActive(true);
    SetupImage(type);
    mFlying = true;
    StartCoroutine(CoUpdateAlpha());
    StartCoroutine(CoUpdateMove(engine::Ref<engine::RectTransform>(target)));
}

engine::Routine CurrencyMove::CoUpdateAlpha() {
    float f = 0;
    while (true) {
        // f goes from 0 to 1 in about 1/8 s. The first pass hides a reused icon again; at a steady
        // 60 frames a second the eighth step gives 1.07, which is cut to 1 and drawn before the
        // exit.
        if (auto* image = mImage.Get()) image->color = {1, 1, 1, std::min(f, 1.0f)};
        if (f >= 1) co_return;
        co_await engine::NextFrame();
        f += engine::Time::DeltaTime() * FADE_SPEED;
    }
}

void CurrencyMove::Land() {
    mFlying = false;
    if (auto* controller = CurrencyController::Instance.Get()) controller->ReturnToPool(this);
    else gameObject().SetActive(false);
}

engine::Routine CurrencyMove::CoUpdateMove(engine::Ref<engine::RectTransform> target) {
    auto* rect = mRect.Get();
    auto* controller = CurrencyController::Instance.Get();
    if (!rect || !target || !controller) {
        Land();
        co_return;
    }
    // The random start is measured from the controller's object, then the icon moves under the
    // target with its place on screen kept. Setting the position after the second SetParent would
    // start it beside the counter.
    gameObject().transform().SetParent(&controller->gameObject(), true);
    rect->SetAnchoredPosition({static_cast<float>(engine::Random::Range(-100, 100)),
                               static_cast<float>(engine::Random::Range(-100, 100))});
    gameObject().transform().SetParent(&target->gameObject(), true);
    float f = 0;
    while (true) {
        auto* r = mRect.Get();
        if (!r || !target) break;
        engine::Vector2 at = r->AnchoredPosition();
        // Each frame covers the share f of the distance still left, not of the whole path: at f =
        // 0.1 a y of -100 becomes -89 and an x of 80 becomes 72.
        r->SetAnchoredPosition({Lerp(at.x, 0, f), Lerp(at.y, LANDING_Y, f)});
        // Aiming at 10 makes y cross 0 instead of creeping up to it: from -1 at f = 0.1 it reaches
        // 0.1 and lands. An icon that starts at 0 or higher lands in its first pass.
        if (r->AnchoredPosition().y >= 0) break;
        co_await engine::NextFrame();
        f += engine::Time::DeltaTime() * MOVE_SPEED;
        if (f >= 1) break;
    }
    Land();
}

void RegisterCurrencyMoveTemplate() {
    engine::Resources::RegisterTemplate(CurrencyController::ICON_TEMPLATE, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->sizeDelta = {48, 48};
        // An icon flies under its counter, in the lobby's canvas; its own order keeps it over the
        // popup that gave the reward.
        auto* canvas = root.AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortOrder = CurrencyController::FLIGHT_SORT_ORDER;
        auto* image = root.AddComponent<engine::Image>();
        // Newly made icons wait for their turn with alpha 0, so they stay unseen until
        // CoUpdateAlpha runs.
        image->color = {1, 1, 1, 0};
        image->raycastTarget = false;
        root.AddComponent<CurrencyMove>();
    });
}
