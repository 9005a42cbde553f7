// The chapter selection of the Stage and Reverse modes: one chapter at a time (its picture,
// number, name and a page of stage buttons), arrows to the chapters before and after it, and
// difficulty tabs. The difficulty chosen is kept in the local save and is the one the stage
// buttons, the start popups and the next opening use. PopupPrepareStage and PopupPrepareReverse
// are the two modes' windows on this base; they differ in their records, tables and help page.
//
//   co_await registry->PopupPrepareStage()->OpenPanel();
//
// The tutorial overlay's event 32 moves the shown popup to Normal; a kept popup that is not
// shown ignores it.
#pragma once
#include <memory>
#include <vector>

#include "data/StageRows.h"
#include "data/TableEnums.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/TabGroup.h"

class StageButtons;

class ChapterSelectPopup : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    void SetupStages();
    void SetButtonInteractable();
    void OnValueChangedLevel(int index);
    void OnClickBefore();
    void OnClickAfter();
    void OnClickHelp();
    void OnClickHard();
    // GAME_EVENT TUTORIAl_CHANGE_STAGE_LEVEL (32).
    void ChangeStageLevel();

    ::Chapter CurrentChapter() const { return mCurrentChapter; }
    bool IsOpen() const { return static_cast<bool>(mResult); }

    std::vector<engine::Ref<StageButtons>> mStageButtons;
    engine::Ref<engine::Text> mText_Chapter;
    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Image> mImage_Chapter;
    engine::Ref<engine::Button> mButton_Before;
    engine::Ref<engine::Button> mButton_After;
    engine::Ref<TabGroup> mTabGroup_Level;

protected:
    explicit ChapterSelectPopup(bool isReverse) : mIsReverse(isReverse) {}
    void RegisterEventHandlers() override;
    // The opening of both modes, in each mode's order.
    Result OpenChapters();

    // The difficulty kept for this mode; Easy without a save record.
    StageLevel SavedLevel() const;
    void SetSavedLevel(StageLevel level);
    // The stage row that stands for this mode's chapter page: the first stage row of the chapter
    // (reverse: the stage row of the first reverse row of the difficulty whose stage row is in it).
    const StageProto* ChapterRow(::Chapter chapter, StageLevel level) const;
    // The chapter of the furthest record of a difficulty, Cemetery without records.
    ::Chapter ChapterOfFurthest(StageLevel level) const;
    // The chapter opened first: the last row's when every stage is recorded, else the current stage's.
    ::Chapter ChapterAtOpening(StageLevel level) const;
    void OpenHelp(bool isFirstVisit);
    static engine::Routine CoHelpAfterLesson(engine::Ref<ChapterSelectPopup> self, std::shared_ptr<WindowResult<>> lesson);

    const bool mIsReverse;
    ::Chapter mCurrentChapter = ::Chapter::Cemetery;
    Result mResult;
    engine::Coroutine mPictureLoad;
};

class PopupPrepareStage : public ChapterSelectPopup {
public:
    PopupPrepareStage() : ChapterSelectPopup(false) {}
    Result OpenPanel() { return OpenChapters(); }
};

class PopupPrepareReverse : public ChapterSelectPopup {
public:
    PopupPrepareReverse() : ChapterSelectPopup(true) {}
    Result OpenPopup() { return OpenChapters(); }
};
