// The versus deck editor: the player picks which team fights in versus battles and edits it as
// in the deck tab (DeckEditing), with the owned cards only. The team shown is the versus deck at
// once; on close DeckSave sends the edited decks, then the versus index when a team tab was
// chosen. The versus lobby opens it and redraws its deck preview once it is done.
//
//   auto closed = registry->PopupPVPDeckSetting()->OpenPopup();
//   co_await closed;
#pragma once
#include <memory>

#include "cards/DeckEditing.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPVPDeckSetting : public DeckEditing<WindowBase> {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }

    void OnValueChangedTeamIndex(int index) override;

    int mCurrentIndex = 0;
    bool mIsDeckChange = false;

protected:
    int CurrentTeam() const override { return mCurrentIndex; }
    void OnDeckShown(int team) override;

private:
    Result mResult;
};
