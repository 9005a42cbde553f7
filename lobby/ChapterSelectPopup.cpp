/*
 * Drives a popup that pages through chapters and fills a row of stage buttons, for normal stages
 * or for reverses depending on mIsReverse. The page is decided by two values: mCurrentChapter,
 * held here, and the difficulty, which lives in the save record and is read back through
 * SavedLevel. Opening, tab changes and the arrow buttons each set these first and then call
 * SetupStages to draw and SetButtonInteractable to bound the arrows. OpenChapters returns a result
 * that Close completes.
 */
#include "lobby/ChapterSelectPopup.h"

#include <string>

#include "backend/ExtensionComponents.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "lobby/StageButtons.h"
#include "lobby/TutorialManager.h"

namespace {

// At this tutorial step, with more Easy records than the first chapter's stages, the overlay
// points at the difficulty tabs.
constexpr int LEVEL_HINT_AFTER_RECORDS = 25;

const UserManager* Model() { return UserManager::Instance.Get(); }

// Without a user model the list is empty, so callers that count records see zero and fall back to
// the first chapter.
std::vector<std::pair<int, StageData>> Records(bool reverse, StageLevel level) {
    const UserManager* model = Model();
    if (!model) return {};
    return reverse ? model->CurrentReverseList(level) : model->CurrentStageList(level);
}

::Chapter LastStageChapter(StageLevel level) {
    // The chapter comes from the level's last table entry; the empty check keeps size() - 1 from
    // wrapping round.
    auto table = DataManager::Stages(level);
    return table.empty() ? ::Chapter::Cemetery : table.EntryAt(table.size() - 1).second.Chapter;
}

}  // namespace

void ChapterSelectPopup::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mStageButtons = FindControlArray<StageButtons>(root, "StageButtons");
    mText_Chapter = FindControl<engine::Text>(root, "Text_Chapter");
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mImage_Chapter = FindControl<engine::Image>(root, "Image_Chapter");
    mButton_Before = FindControl<engine::Button>(root, "Button_Before");
    mButton_After = FindControl<engine::Button>(root, "Button_After");
    mTabGroup_Level = FindControl<TabGroup>(root, "TabGroup_Level");
    if (auto* tabs = mTabGroup_Level.Get()) {
        // The listener holds a Ref rather than a bare this, and looks it up at each call, so a tab
        // event arriving after the popup is gone does nothing.
        engine::Ref<ChapterSelectPopup> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* popup = self.Get()) popup->OnValueChangedLevel(index);
        });
    }
}

void ChapterSelectPopup::RegisterEventHandlers() {
    EventManager::Register<&ChapterSelectPopup::ChangeStageLevel>(this, GAME_EVENT::TUTORIAl_CHANGE_STAGE_LEVEL);
}

// The order matters: the lesson is opened first because both help calls depend on it, and the
// saved level is read before the page is drawn. The page drawn from ChapterAtOpening is then drawn
// again by OnValueChangedLevel, which picks the chapter with ChapterOfFurthest.
ChapterSelectPopup::Result ChapterSelectPopup::OpenChapters() {
    Open();
    const UserManager* model = Model();
    std::shared_ptr<WindowResult<>> lesson;
    // The comparison is strict: 25 Easy records open no lesson, 26 do. In reverse mode the reverse
    // records are counted instead of the stage records.
    if (model && model->TutorialStep == TutorialStep::PlayedReverse &&
        static_cast<int>(Records(mIsReverse, StageLevel::Easy).size()) > LEVEL_HINT_AFTER_RECORDS)
        lesson = OpenTutorial(TutorialDetailStep::StageLevelInfo);
    const StageLevel level = SavedLevel();
    mCurrentChapter = ChapterAtOpening(level);
    SetupStages();
    SetButtonInteractable();
    // The reverse mode shows its help before the difficulty is applied, the stage mode after. While
    // the difficulty lesson is up, the help waits for it: opened above the lesson's window, the
    // help would take the touches meant for the lesson drawn over it.
    if (mIsReverse && !lesson) OpenHelp(true);
    // The tab is moved without its callback because the next line applies the level directly; this
    // also works when no tab group was found.
    if (auto* tabs = mTabGroup_Level.Get()) tabs->SelectTabWithoutCallback(static_cast<int>(level));
    OnValueChangedLevel(static_cast<int>(level));
    if (!mIsReverse && !lesson) OpenHelp(true);
    if (lesson) StartCoroutine(CoHelpAfterLesson(engine::Ref<ChapterSelectPopup>(this), lesson));
    RenewWindowResult(mResult);
    return mResult;
}

void ChapterSelectPopup::Close() {
    WindowBase::Close();
    // The result is moved out of the member before Done, so code that Done wakes can reopen the
    // popup and have its new result kept, and a second Close finds nothing to complete.
    if (auto result = std::move(mResult)) result->Done();
}

// Each mode keeps its own difficulty, so changing it for reverses leaves the stage popup's choice
// alone.
StageLevel ChapterSelectPopup::SavedLevel() const {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save) return StageLevel::Easy;
    return mIsReverse ? save->CurrentReverseLevel : save->CurrentStageLevel;
}

// Changes the live record in memory only. With no record the choice is lost and SavedLevel goes on
// answering Easy, so the page is drawn for Easy too.
void ChapterSelectPopup::SetSavedLevel(StageLevel level) {
    GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save) {
        engine::Log::Error("The difficulty cannot be kept: there is no save record");
        return;
    }
    (mIsReverse ? save->CurrentReverseLevel : save->CurrentStageLevel) = level;
}

// Returns the first match in table order. SetupStages numbers its buttons from this row's Stage,
// so the chapter's opening stage has to come first in the table.
const StageProto* ChapterSelectPopup::ChapterRow(::Chapter chapter, StageLevel level) const {
    if (!mIsReverse) {
        for (const auto& [id, row] : DataManager::AllStages())
            if (row.Level == level && row.Chapter == chapter) return &row;
        return nullptr;
    }
    for (const auto& [id, reverse] : DataManager::AllReverses()) {
        if (reverse.Level != level) continue;
        // A reverse has no chapter of its own here; it belongs to the chapter of the stage it is
        // played on.
        const StageProto* stage = reverse.StageProto();
        if (stage && stage->Chapter == chapter) return stage;
    }
    return nullptr;
}

::Chapter ChapterSelectPopup::ChapterOfFurthest(StageLevel level) const {
    auto records = Records(mIsReverse, level);
    if (records.empty()) return ::Chapter::Cemetery;
    // The record past the last stage has no row: every chapter is done, the last one is shown.
    const StageProto* row = ExtensionComponents::GetStage(records.back().second.StageNum, level);
    return row ? row->Chapter : LastStageChapter(level);
}

::Chapter ChapterSelectPopup::ChapterAtOpening(StageLevel level) const {
    // Works from the number of records against the number of rows. With 100 stages in a level, 101
    // records mean all are done and give the last chapter, while 100 records still go through the
    // current stage.
    const UserManager* model = Model();
    if (!model) return ::Chapter::Cemetery;
    const int recorded = static_cast<int>(Records(mIsReverse, level).size());
    if (!mIsReverse) {
        if (recorded > static_cast<int>(DataManager::Stages(level).size())) return LastStageChapter(level);
        const StageProto* row = ExtensionComponents::GetStage(model->CurrentStage(level), level);
        return row ? row->Chapter : ::Chapter::Cemetery;
    }
    auto reverses = DataManager::Reverses(level);
    // The empty check guards the index: with one record and no reverse rows, size() - 1 would
    // wrap, so the lookup by current reverse is used instead.
    const ReverseProto* reverse = recorded > static_cast<int>(reverses.size()) && !reverses.empty()
                                      ? &reverses.EntryAt(reverses.size() - 1).second
                                      : ExtensionComponents::GetReverse(model->CurrentReverseStage(level), level);
    const StageProto* stage = reverse ? reverse->StageProto() : nullptr;
    return stage ? stage->Chapter : ::Chapter::Cemetery;
}

void ChapterSelectPopup::OnValueChangedLevel(int index) {
    // An index that matches no difficulty is refused before anything is saved or redrawn.
    const auto level = engine::EnumFromInt<StageLevel>(index);
    if (!level) {
        engine::Log::Error("No difficulty " + std::to_string(index));
        return;
    }
    // The level must be saved before SetupStages, which takes it from the save record and not from
    // a parameter.
    SetSavedLevel(*level);
    mCurrentChapter = ChapterOfFurthest(*level);
    SetupStages();
    SetButtonInteractable();
}

// Draws the page for mCurrentChapter at the saved level. When the chapter has no row, the buttons
// are hidden but the picture and texts stay as they were.
void ChapterSelectPopup::SetupStages() {
    const StageLevel level = SavedLevel();
    const StageProto* p = ChapterRow(mCurrentChapter, level);
    if (!p) {
        engine::Log::Error("Chapter " + std::to_string(static_cast<int>(mCurrentChapter)) + " has no stage of level " +
                           std::to_string(static_cast<int>(level)));
        for (auto& button : mStageButtons)
            if (auto* b = button.Get()) b->gameObject().SetActive(false);
        return;
    }
    if (auto* image = mImage_Chapter.Get()) {
        // Without this stop, a slower load from an earlier page could finish last and replace the
        // new picture.
        if (!mPictureLoad.IsDone()) StopCoroutine(mPictureLoad);   // the page before's picture is not shown
        const std::string name = std::string("Chapter_") + (mCurrentChapter == ::Chapter::CoolCemetery ? "Cool" : "") + p->BackgroundMap;
        mPictureLoad = ExtensionComponents::LoadImageAsync(this, image, BundleNames::Illust, name);
    }
    if (auto* text = mText_Chapter.Get())
        text->text = StringTable::GetStringFormatKey(StringConstants::CHAPTER, static_cast<int>(mCurrentChapter));
    if (auto* text = mText_Title.Get()) text->text = StringTable::GetString(p->Name);
    for (std::size_t i = 0; i < mStageButtons.size(); ++i) {
        auto* button = mStageButtons[i].Get();
        if (!button) continue;
        // Buttons count up from the chapter's first stage: if that is 26, the button at index 3
        // stands for stage 29.
        const int stage = p->Stage + static_cast<int>(i);
        // A page longer than its chapter hides the buttons of the next chapter's stages.
        const StageProto* row = ExtensionComponents::GetStage(stage, level);
        // Only a row of another chapter hides the button; a stage number with no row still goes to
        // the button's own setup.
        if (row && row->Chapter != mCurrentChapter) {
            button->gameObject().SetActive(false);
            continue;
        }
        if (mIsReverse) button->SetupReverses(stage, level);
        else button->SetupStages(stage, level);
    }
}

void ChapterSelectPopup::SetButtonInteractable() {
    // These limits match the early returns in OnClickBefore and OnClickAfter, so a change to the
    // first or last chapter must be made in all of them.
    if (auto* before = mButton_Before.Get()) before->interactable = mCurrentChapter != ::Chapter::Cemetery;
    if (auto* after = mButton_After.Get()) after->interactable = mCurrentChapter != ::Chapter::Volcano;
}

void ChapterSelectPopup::OnClickBefore() {
    if (mCurrentChapter == ::Chapter::Cemetery) return;
    // Stepping by one relies on the chapters having consecutive enum values between Cemetery and
    // Volcano.
    mCurrentChapter = static_cast<::Chapter>(static_cast<int>(mCurrentChapter) - 1);
    SetupStages();
    SetButtonInteractable();
}

void ChapterSelectPopup::OnClickAfter() {
    if (mCurrentChapter == ::Chapter::Volcano) return;
    mCurrentChapter = static_cast<::Chapter>(static_cast<int>(mCurrentChapter) + 1);
    SetupStages();
    SetButtonInteractable();
}

void ChapterSelectPopup::OpenHelp(bool isFirstVisit) {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* help = registry ? registry->PopupHelp() : nullptr;
    if (help) help->OpenPopup(mIsReverse ? HelpType::Reverse : HelpType::Stage, isFirstVisit);
}

void ChapterSelectPopup::OnClickHelp() { OpenHelp(false); }

// Both parameters are taken by value, so the coroutine owns its copies while it is suspended. The
// popup may be closed or destroyed during the lesson, hence the fresh lookup and the IsOpen check
// after the wait.
engine::Routine ChapterSelectPopup::CoHelpAfterLesson(engine::Ref<ChapterSelectPopup> self,
                                                      std::shared_ptr<WindowResult<>> lesson) {
    co_await lesson;
    if (auto* popup = self.Get(); popup && popup->IsOpen()) popup->OpenHelp(true);
}

void ChapterSelectPopup::OnClickHard() {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringTable::GetString(StringConstants::DEVELOP_CONTENT));
}

void ChapterSelectPopup::ChangeStageLevel() {
    // Both popups are kept by the registry; only the one the player sees follows the tutorial.
    if (!IsOpen()) return;
    if (auto* tabs = mTabGroup_Level.Get()) tabs->SelectTab(static_cast<int>(StageLevel::Normal));
    // Saving and redrawing here makes the change to Normal take effect even when the popup has no
    // tab group.
    SetSavedLevel(StageLevel::Normal);
    SetupStages();
}
