// The social popup the lobby's social button opens: a friends tab and a search tab
// (SocialDialogs.h) under a tab bar. Every opening starts on the friends tab.
//
//   auto closed = registry->PopupSocial()->OpenPopup();
//   co_await closed;
#pragma once
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "modes/SocialDialogs.h"
#include "widgets/TabGroup.h"

class PopupSocial : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    // Opens the tab's dialog and closes the others.
    void OnValueChangedTabGroup(int index);
    void Close() override;
    void OnBackButton() override { Close(); }

    engine::Ref<TabGroup> mTabGroup;
    std::vector<engine::Ref<SocialDialogBase>> mDialogs;  // one per tab, in tab order

private:
    Result mResult;
};
