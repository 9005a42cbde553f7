/*
 * Gives the lobby pages their shared references and their place on the strip. Awake resolves the
 * references, and PlaceAt relies on them, so it belongs in Start or later.
 */
#include "lobby/MainDialogBase.h"

#include "engine/Log.h"
#include "lobby/MainRootPanel.h"

// The search begins with the object itself. A matching ancestor ends it even if it has no
// RectTransform, in which case the result is null.
engine::RectTransform* FindMainCanvas(engine::GameObject& from) {
    for (engine::GameObject* o = &from; o; o = o->Parent())
        if (o->Name() == "MainCanvas") return o->GetComponent<engine::RectTransform>();
    auto* canvas = engine::GameObject::Find("MainCanvas");
    return canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
}

void MainDialogBase::Awake() {
    DialogBase::Awake();
    auto* strip = gameObject().Parent();
    auto* panelObject = strip ? strip->Parent() : nullptr;
    mRootPanel = engine::Ref<MainRootPanel>(panelObject ? panelObject->GetComponent<MainRootPanel>() : nullptr);
    mMainCanvas = engine::Ref<engine::RectTransform>(FindMainCanvas(gameObject()));
    mRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

float MainDialogBase::CanvasWidth() const {
    auto* canvas = mMainCanvas.Get();
    return canvas ? canvas->Size().x : 0.0f;
}

float MainDialogBase::AnchoredX() const {
    auto* rect = mRect.Get();
    return rect ? rect->AnchoredPosition().x : 0.0f;
}

// Negative counts go left of the main page: with a canvas 1080 wide, -1 gives x = -1080 and 2
// gives x = 2160.
void MainDialogBase::PlaceAt(int pagesFromMain) {
    auto* rect = mRect.Get();
    auto* canvas = mMainCanvas.Get();
    if (!rect || !canvas) {
        engine::Log::Error("The lobby page '" + gameObject().Name() + "' has no rectangle or no MainCanvas to place itself by");
        return;
    }
    rect->SetAnchoredPosition({static_cast<float>(pagesFromMain) * canvas->Size().x, rect->AnchoredPosition().y});
    rect->sizeDelta = canvas->Size();
}
