/*
 * Builds the help, notice, mail and story popups and their list cells in code, and registers each
 * builder under its template path. A popup builder makes the root, adds the popup component, then
 * adds controls under the names the component knows them by, binding buttons to its methods. The
 * story also has an opener here, handed to the title through TitlePopupHooks, which keeps one
 * story object and reuses it.
 */
#include "lobby/LobbyTitleTemplates.h"

#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "backend/TitlePopupHooks.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupHelpList.h"
#include "lobby/PopupMailBox.h"
#include "lobby/PopupNotice.h"
#include "lobby/PopupStory.h"
#include "lobby/StoryPages.h"
#include "widgets/ListViewTemplate.h"
#include "framework/TemplateBinding.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// Both the popup and the method deduce Popup, so the method has to be one that the popup's own
// class declares.
template <typename Popup>
void Bind(engine::Button* button, Popup* popup, void (Popup::*method)()) {
    BindClick(button, popup, method);
}

template <typename Popup>
void CloseButton(GameObject& window, Popup* popup, engine::Vector2 offset) {
    Bind(PushButton(window, "Button_Close", "X", offset, {70, 70}, PLAIN_COLOR), popup, &Popup::Close);
}

template <typename List>
List* ListView(GameObject& parent, engine::Vector2 offset, engine::Vector2 size, const char* cellPath,
               engine::Vector2 cellSize) {
    // Passes on the fixed panel colour and the 12 that the lists here share, so a call gives just
    // what differs. The cell size repeats the size set in the cell's own builder, and the two have
    // to be changed together.
    return VerticalListView<List>(parent, offset, size, cellPath, cellSize, PANEL_COLOR, 12);
}

// Title and text start empty because one window serves many help pages; the popup's code is what
// fills them. Obj_Prev and Obj_After step through those pages.
void BuildHelp(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupHelp>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 720});
    Label(window, "Text_Title", "", 36, {0, 300}, {520, 60});
    CloseButton(window, popup, {270, 310});
    auto& page = Box(window, "Obj_Page", {0, 20}, {560, 460});
    Picture(page, PANEL_COLOR);
    Label(page, "Text_Desc", "", 30, {0, 0}, {520, 420});
    Bind(PushButton(window, "Obj_Prev", "<", {-200, -290}, {110, 90}, PLAIN_COLOR), popup, &PopupHelp::OnClickPrev);
    Bind(PushButton(window, "Obj_After", ">", {200, -290}, {110, 90}, CONFIRM_COLOR), popup, &PopupHelp::OnClickAfter);
}

// The cell has no button of its own, unlike the notice cell.
void BuildHelpListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {560, 160};
    root.AddComponent<PopupHelpListCell>();
    Picture(root, FRAME_COLOR);
    Label(root, "Text_Name", "", 30, {0, 50}, {520, 44}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_Desc", "", 24, {0, -20}, {520, 90}, engine::Text::Alignment::UpperLeft);
}

void BuildNotice(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupNotice>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 960});
    Label(window, "Text_Title", "Notice", 36, {0, 420}, {520, 60});
    CloseButton(window, popup, {270, 430});
    ListView<NoticeScrollView>(window, {0, -30}, {600, 840}, LobbyTitleTemplates::NOTICE_LIST_CELL, {580, 110});

    // The description panel has the same offset and size as the list, so it covers the list
    // exactly when an entry is opened. It is built after the list and starts inactive, which
    // leaves the list in view first.
    auto& desc = Box(window, "Obj_DescInfo", {0, -30}, {600, 840});
    Picture(desc, PANEL_COLOR);
    Label(desc, "Text_Desc", "", 28, {0, 40}, {560, 700}, engine::Text::Alignment::UpperLeft);
    Bind(PushButton(desc, "Button_CloseDesc", "<", {-230, -360}, {110, 90}, PLAIN_COLOR), popup,
         &PopupNotice::OnClickCloseDesc);
    desc.SetActive(false);
}

void BuildNoticeListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {580, 110};
    auto* cell = root.AddComponent<NoticeListCell>();
    Picture(root, FRAME_COLOR);
    // The button sits on the cell's root, so the whole row takes the click and not just its text.
    Bind(root.AddComponent<engine::Button>(), cell, &NoticeListCell::OnClick);
    Label(root, "Text_Name", "", 30, {0, 0}, {540, 90}, engine::Text::Alignment::MiddleLeft);
}

void BuildMailBox(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupMailBox>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {640, 960});
    Label(window, "Text_Title", "Mailbox", 36, {0, 420}, {520, 60});
    CloseButton(window, popup, {270, 430});

    // The toggles are added to mToggles in the order of the names, so index 0 is Mail and index 1
    // is Gifts. Swapping the names changes which tab an index means.
    auto& bar = Box(window, "TabGroup", {0, 330}, {600, 80});
    auto* tabs = bar.AddComponent<TabGroup>();
    const char* names[] = {"Tab_Mail", "Tab_Gift"};
    const char* labels[] = {"Mail", "Gifts"};
    for (int i = 0; i < 2; ++i) {
        // The tabs stand at -150 and 150, which is 300 apart, and are 290 wide, so a gap of 10
        // remains between them.
        auto& tab = Box(bar, names[i], {-150.0f + 300.0f * static_cast<float>(i), 0}, {290, 76});
        Picture(tab, PLAIN_COLOR);
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text", labels[i], 28, {0, 0}, {280, 70});
    }
    ListView<PopupMailScrollView>(window, {0, -80}, {600, 740}, LobbyTitleTemplates::MAIL_LIST_CELL, {580, 130});
    // Shares the list's offset and is built after it, so the message stands in the middle of the
    // list area. It is built active; showing or hiding it is left to the popup.
    Label(window, "Text_Empty", "No mail.", 28, {0, -80}, {560, 60});
}

void BuildMailListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {580, 130};
    root.AddComponent<PopupMailListCell>();
    Picture(root, FRAME_COLOR);
    // The icon is not a raycast target, so touches pass through it to what lies behind.
    Picture(Box(root, "Image_Icon", {-230, 0}, {100, 100}), engine::Color::White())->raycastTarget = false;
    Label(root, "Text_Name", "", 28, {50, 35}, {420, 44}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_Desc", "", 22, {50, -15}, {420, 50}, engine::Text::Alignment::UpperLeft);
    Label(root, "Text_RemainTime", "", 20, {200, -50}, {160, 30}, engine::Text::Alignment::MiddleRight);
}

// The story fills the screen instead of using a window box, and it is given the sort order for
// popups of a scene. Its single animator state lasts as long as the pages together: 4 pages of 3
// seconds make 12 seconds. Changing either constant changes the state's length and the page count
// together.
void BuildStory(GameObject& root) {
    using namespace LobbyTitleTemplates;
    ScreenRoot(root, SCENE_POPUP_SORT_ORDER);
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(std::make_shared<engine::AnimatorController>(engine::AnimatorController{
        "Story", {{"Story", STORY_PAGE_COUNT * STORY_PAGE_SECONDS, false}}}));
    auto* popup = root.AddComponent<PopupStory>();
    auto* pages = root.AddComponent<StoryPages>();
    Picture(Fill(root, "Background"), {0.05f, 0.05f, 0.08f, 1});
    // Object names and pictures count from 1 while mPages counts from 0, so Page_1 with story_1 is
    // mPages[0].
    for (int i = 0; i < STORY_PAGE_COUNT; ++i) {
        auto& page = Box(root, "Page_" + std::to_string(i + 1), {0, 80}, {680, 1000});
        Picture(page, engine::Color::White(), "story_" + std::to_string(i + 1))->raycastTarget = false;
        pages->mPages.emplace_back(&page);
    }
    Bind(PushButton(root, "Button_Skip", "Skip", {250, -560}, {180, 80}, PLAIN_COLOR), popup, &PopupStory::OnClickSkip);
}

// The title scene's story, made on first use and kept while the scene lasts.
engine::Ref<PopupStory> sTitleStory;

// Opens the story again on the same object while that object lives. Once its scene has gone the
// reference is empty, and the next call makes a new one.
std::shared_ptr<WindowResult<>> OpenTitleStory() {
    if (!sTitleStory) {
        auto object = engine::Instantiate(engine::Resources::Load(LobbyTitleTemplates::STORY));
        // A failed instantiation leaves the reference empty, so the call falls through to the
        // finished result below, and a later call tries again.
        sTitleStory = engine::Ref<PopupStory>(object ? object->GetComponent<PopupStory>() : nullptr);
    }
    if (auto* story = sTitleStory.Get()) return story->OpenPopup();
    // A build without the template: the waiting title goes on rather than wait for ever.
    engine::Log::Error("The story popup could not be made from its template");
    // The result is marked done before it is returned, so a caller that waits on it continues at
    // once.
    auto none = WindowResult<>::Make();
    none->Done();
    return none;
}

}  // namespace

void RegisterLobbyTitleTemplates() {
    // Cells first: the lists take their cell templates when they are built.
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::HELP_LIST_CELL, BuildHelpListCell);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::NOTICE_LIST_CELL, BuildNoticeListCell);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::MAIL_LIST_CELL, BuildMailListCell);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::HELP, BuildHelp);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::NOTICE, BuildNotice);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::MAIL_BOX, BuildMailBox);
    engine::Resources::RegisterTemplate(LobbyTitleTemplates::STORY, BuildStory);
    // The title reaches the story through this hook, so registration has to come before the title
    // asks for it.
    TitlePopupHooks::OpenStoryPopup = OpenTitleStory;
}
