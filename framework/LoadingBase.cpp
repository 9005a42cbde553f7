/*
 * Gives a loading screen a canvas when its object has none and runs the subclass's progress
 * routine on the screen itself.
 */
#include "framework/LoadingBase.h"

#include "engine/Canvas.h"

void LoadingBase::Awake() {
    if (!GetComponent<engine::Canvas>()) gameObject().AddComponent<engine::Canvas>();
}

void LoadingBase::HideLoadingCavnas() { gameObject().SetActive(false); }

engine::Coroutine LoadingBase::WaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) {
    return StartCoroutine(CoWaitAsyncOperation(std::move(operation)));
}
