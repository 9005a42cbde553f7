// The mailbox frame: tabs over a list of mails. The list has no source yet and stays empty.
// The back key closes it.
#pragma once
#include <memory>

#include "engine/Ref.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/MailList.h"
#include "widgets/TabGroup.h"

class PopupMailBox : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    void OnValueChangedTabGroup(int) {}
    void Close() override;
    void OnBackButton() override { Close(); }

private:
    engine::Ref<PopupMailScrollView> mScrollView;
    engine::Ref<TabGroup> mTabGroup;
    Result mResult;
};
