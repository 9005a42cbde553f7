// The client-version notices: a list, newest first, and one notice's text in place of the list
// when a cell is pressed. The back key closes it.
#pragma once
#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "lobby/NoticeList.h"

class PopupNotice : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    // Back to the list.
    void OnClickCloseDesc();
    // A cell's press: its notice's text.
    void OnClickUpdate(NoticeListCell* cell);
    void Close() override;
    void OnBackButton() override { Close(); }

    // The rows the list shows, newest first: the table's rows before the first one whose
    // version is a single character.
    static std::vector<NoticeProto> ListedNotices();

private:
    engine::Ref<NoticeScrollView> mScrollView;
    engine::Ref<engine::Text> mText_Desc;
    engine::Ref<engine::GameObject> mObj_DescInfo;
    Result mResult;
};
