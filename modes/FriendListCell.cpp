/*
 * Awake looks the row's controls up by name, and UpdateContent then writes one friend's data into
 * them. A control whose reference is empty is skipped while the others are still filled.
 */
#include "modes/FriendListCell.h"

#include "framework/ControlLookup.h"

void FriendListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mText_NickName = FindControl<engine::Text>(root, "Text_NickName");
    mText_LastPlay = FindControl<engine::Text>(root, "Text_LastPlay");
    mText_CurrentStage = FindControl<engine::Text>(root, "Text_CurrentStage");
    mButton_Send = FindControl<engine::Button>(root, "Button_Send");
}

void FriendListCell::UpdateContent(const FriendData& data) {
    if (auto* text = mText_NickName.Get()) text->text = data.NickName;
    if (auto* text = mText_LastPlay.Get()) text->text = data.LastPlayGames;
    if (auto* text = mText_CurrentStage.Get()) text->text = std::to_string(data.CurrentStage);
    // Set both ways, so a reused cell becomes usable again for a friend without a gift.
    if (auto* send = mButton_Send.Get()) send->interactable = !data.IsSend;
}
