#include "lobby/PopupHelp.h"

#include <algorithm>

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/StringTable.h"
#include "lobby/HelpPages.h"

void PopupHelp::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mObj_Prev = FindControlRef(root, "Obj_Prev");
    mObj_After = FindControlRef(root, "Obj_After");
}

PopupHelp::Result PopupHelp::OpenPopup(HelpType type, bool isFirst) {
    // A help with nothing to show leaves the popup as it is: another topic's help may be on the
    // screen (the card page's, opened while the lobby's entry asks for its own seen one).
    auto* model = UserManager::Instance.Get();
    if (!model || static_cast<int>(model->TutorialStep) < FIRST_HELP_TUTORIAL_STEP) return nullptr;

    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (save && isFirst)
        if (auto seen = save->HelpDatas.find(type); seen != save->HelpDatas.end() && seen->second) return nullptr;

    const HelpProto* row = nullptr;
    for (const auto& [id, proto] : DataManager::Helps())
        if (proto.Type == type) {
            row = &proto;
            break;
        }
    // A topic without a row has nothing to show; the caller goes on as after a closed help.
    if (!row) {
        engine::Log::Error(std::string("PopupHelp: the help table has no row for ") +
                           std::string(engine::EnumName(type)));
        return nullptr;
    }
    if (save)
        save->HelpDatas[type] = true;
    else
        engine::Log::Error("PopupHelp: no local save record to remember the shown help in");

    Open();
    if (auto* title = mText_Title.Get()) title->text = StringTable::GetString(row->Name);
    HelpPages pages = HelpPages::Split(StringTable::GetString(row->Desc));
    mTexts = std::move(pages.pages);
    mMaxIndex = pages.maxIndex;

    mCurrentIndex = 0;
    OnOffArrow();
    SetupText();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupHelp::OnOffArrow() {
    if (auto* prev = mObj_Prev.Get()) prev->SetActive(mCurrentIndex > 0);
    if (auto* after = mObj_After.Get()) after->SetActive(mCurrentIndex < mMaxIndex);
}

void PopupHelp::SetupText() {
    auto* desc = mText_Desc.Get();
    if (!desc) return;
    bool inPages = mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mTexts.size());
    desc->text = inPages ? mTexts[mCurrentIndex] : std::string();
}

void PopupHelp::OnClickPrev() {
    mCurrentIndex = std::max(0, mCurrentIndex - 1);
    OnOffArrow();
    SetupText();
}

void PopupHelp::OnClickAfter() {
    // A text whose first page is empty has no page to move to.
    mCurrentIndex = std::max(0, std::min(mMaxIndex, mCurrentIndex + 1));
    OnOffArrow();
    SetupText();
}

void PopupHelp::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
