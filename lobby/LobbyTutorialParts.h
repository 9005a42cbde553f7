// Small pieces the lobby tutorial's files share: showing a copy's holder and laying a copy's
// rectangle over the control it stands for.
#pragma once
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace LobbyTutorialParts {

// The object `levelsUp` above the component's own (its own at 0), shown or hidden.
inline void ShowHolder(engine::Component* copy, int levelsUp, bool shown) {
    if (!copy) return;
    engine::GameObject* holder = &copy->gameObject();
    for (int i = 0; i < levelsUp && holder->Parent(); ++i) holder = holder->Parent();
    holder->SetActive(shown);
}

// The copy takes the real control's anchors, size and anchored position.
inline void LayOverRect(engine::RectTransform& copy, const engine::RectTransform& real) {
    copy.anchorMin = real.anchorMin;
    copy.anchorMax = real.anchorMax;
    copy.sizeDelta = real.sizeDelta;
    copy.SetAnchoredPosition(real.AnchoredPosition());
}

}  // namespace LobbyTutorialParts
