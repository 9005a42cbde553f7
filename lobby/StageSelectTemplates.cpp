/*
 * Builds the stage selection's interface in code: each builder receives an empty root, adds its
 * components and child controls, and is registered under a resource path. The chapter popups share
 * one builder and fill their grid with instances of the stage button template, which is loaded by
 * its own path. Many labels start empty, as their text depends on the data shown. Child names and
 * their index suffixes matter, because controls are looked up by name.
 */
#include "lobby/StageSelectTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/ItemSlot.h"
#include "lobby/MonsterSlot.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/StageButtons.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr engine::Color STAGE_COLOR{0.30f, 0.34f, 0.44f, 1};
constexpr engine::Color MARKER_COLOR{0.95f, 0.8f, 0.3f, 1};
// The alpha of 0.7 lets the button show through the lock's shade.
constexpr engine::Color LOCK_COLOR{0.1f, 0.1f, 0.12f, 0.7f};

// A template, so that the click is bound to the popup's own type; the popup component must exist
// before this is called.
template <typename Popup>
void CloseButton(GameObject& window, Popup* popup, Vector2 offset) {
    BindClick(PushButton(window, "Button_Close", "X", offset, {70, 70}, PLAIN_COLOR), popup, &Popup::Close);
}

// The root carries the press, so the pictures laid over it have raycastTarget off; otherwise they
// would catch the pointer in front of the button.
void BuildStageButton(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {110, 120};
    root.AddComponent<engine::Button>();
    root.AddComponent<StageButtons>();
    Picture(root, STAGE_COLOR);
    auto& marker = Box(root, "Obj_CurrentStageEffect", {0, 0}, {118, 128});
    Picture(marker, MARKER_COLOR)->raycastTarget = false;
    // Beneath the icon, the number and the stars. At 118 x 128 it reaches 4 units past each edge
    // of the 110 x 120 button.
    marker.transform().SetAsFirstSibling();
    Picture(Box(root, "Image_Icon", {0, 10}, {70, 70}), engine::Color::White())->raycastTarget = false;
    Label(root, "Text_Stage", "", 30, {0, 10}, {100, 40});
    // The stars stand at x -30, 0 and 30, in the order of their index.
    for (int k = 0; k < StageSelectTemplates::STAR_COUNT; ++k)
        Picture(Box(root, "Image_Tailsmans_" + std::to_string(k), {-30.0f + 30.0f * static_cast<float>(k), -42}, {26, 26}),
                engine::Color::White())
            ->raycastTarget = false;
    // Added last, so it is drawn over everything else on the button. It lets the pointer through:
    // a locked button can still be pressed.
    auto& lock = Box(root, "Obj_Lock", {0, 0}, {110, 120});
    Picture(lock, LOCK_COLOR)->raycastTarget = false;
}

// Works for both modes because the handlers are bound through the base class; the caller has
// already added the concrete popup to the root.
void BuildChapterPopup(GameObject& root, ChapterSelectPopup* popup) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1180});
    CloseButton(window, popup, {300, 550});
    Label(window, "Text_Chapter", "", 28, {0, 550}, {400, 40});
    Label(window, "Text_Title", "", 34, {0, 505}, {500, 50});
    Picture(Box(window, "Image_Chapter", {0, 380}, {620, 180}), PANEL_COLOR);
    BindClick(PushButton(window, "Button_Before", "<", {-290, 380}, {70, 110}, PLAIN_COLOR), popup,
              &ChapterSelectPopup::OnClickBefore);
    BindClick(PushButton(window, "Button_After", ">", {290, 380}, {70, 110}, PLAIN_COLOR), popup,
              &ChapterSelectPopup::OnClickAfter);
    BindClick(PushButton(window, "Button_Help", "?", {-300, 550}, {60, 60}, PLAIN_COLOR), popup,
              &ChapterSelectPopup::OnClickHelp);

    auto& bar = Box(window, "TabGroup_Level", {0, 240}, {620, 80});
    auto* tabs = bar.AddComponent<TabGroup>();
    const char* names[] = {"Tab_Easy", "Tab_Normal", "Tab_Hard"};
    const char* labels[] = {"Easy", "Normal", "Hard"};
    // The tabs stand at x -210, 0 and 210. The toggles are appended in this order, so a toggle's
    // index in the group is its place in the names above.
    for (int i = 0; i < 3; ++i) {
        auto& tab = Box(bar, names[i], {-210.0f + 210.0f * static_cast<float>(i), 0}, {200, 76});
        Picture(tab, PLAIN_COLOR);
        auto* toggle = tab.AddComponent<engine::Toggle>();
        tabs->mToggles.emplace_back(toggle);
        Label(tab, "Text", labels[i], 28, {0, 0}, {190, 70});
    }
    // Hard is not open to play: its button covers the tab and only tells so.
    tabs->mToggles[2]->interactable = false;
    // Fully transparent and of the tab's size and place (x 210). Being created after the tabs it
    // lies on top and receives the press that the disabled toggle would not answer.
    auto* hard = PushButton(bar, "Button_Hard", "", {210, 0}, {200, 76}, {0, 0, 0, 0});
    BindClick(hard, popup, &ChapterSelectPopup::OnClickHard);

    auto& grid = Box(window, "Stages", {0, -200}, {620, 700});
    for (int i = 0; i < StageSelectTemplates::STAGES_PER_PAGE; ++i) {
        auto button = engine::Instantiate(engine::Resources::Load(StageSelectTemplates::STAGE_BUTTON), &grid);
        // A button that could not be made leaves its place empty; the others keep their index and
        // position.
        if (!button) continue;
        button->SetName("StageButtons_" + std::to_string(i));
        // Five columns, filled row by row from the top left. Index 7 is row 1, column 2: x = -240
        // + 240 = 0, y = 270 - 135 = 135. The last one, index 24, lands at 240, -270. The steps of
        // 120 and 135 leave gaps of 10 and 15 between buttons.
        const int row = i / 5, column = i % 5;
        button->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {-240.0f + 120.0f * static_cast<float>(column), 270.0f - 135.0f * static_cast<float>(row)});
    }
}

// Two offers side by side, the single item at the left and the bundle at the right, each with its
// own buy handler. The pictures are numbered across both halves, 0 for the single item and 1 for
// the bundle.
void BuildBuyItem(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupBuyItem>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {620, 640});
    CloseButton(window, popup, {270, 280});
    Label(window, "Text_Desc", "", 26, {0, 200}, {540, 90});
    auto& one = Box(window, "Obj_One", {-150, -20}, {260, 300});
    Picture(one, PANEL_COLOR);
    Picture(Box(one, "Image_Item_0", {0, 60}, {110, 110}), engine::Color::White())->raycastTarget = false;
    // The single offer's count is fixed text, while the bundle's count label is left empty here.
    Label(one, "Text_One", "X 1", 26, {0, -20}, {200, 36});
    // The last argument names the button's label, so that the price text has a name of its own to
    // be found by.
    auto* buy = PushButton(one, "Button_Buy", "", {0, -100}, {200, 70}, CONFIRM_COLOR, "Text_Price");
    BindClick(buy, popup, &PopupBuyItem::OnClickBuy);
    auto& bundle = Box(window, "Obj_Bundle", {150, -20}, {260, 300});
    Picture(bundle, PANEL_COLOR);
    Picture(Box(bundle, "Image_Item_1", {0, 60}, {110, 110}), engine::Color::White())->raycastTarget = false;
    Label(bundle, "Text_BundleCount", "", 26, {0, -20}, {200, 36});
    auto* buyBundle = PushButton(bundle, "Button_BuyBundle", "", {0, -100}, {200, 70}, CONFIRM_COLOR, "Text_BundlePrice");
    BindClick(buyBundle, popup, &PopupBuyItem::OnClickBuyBundle);
}

void BuildItemSlot(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {110, 150};
    root.AddComponent<engine::Button>();
    root.AddComponent<ItemSlot>();
    Picture(root, PANEL_COLOR);
    auto& frame = Box(root, "Obj_Select", {0, 0}, {118, 158});
    Picture(frame, MARKER_COLOR)->raycastTarget = false;
    frame.transform().SetAsFirstSibling();
    // Hidden at first: a new slot shows no selection.
    frame.SetActive(false);
    Picture(Box(root, "Image", {0, 20}, {80, 80}), engine::Color::White())->raycastTarget = false;
    Label(root, "Text_Count", "", 22, {35, -15}, {40, 28});
    Label(root, "Text_Status", "", 22, {0, -55}, {106, 32});
}

// Both backgrounds and the boss tag are built active, the boss background over the plain one; the
// template itself makes no choice between the two looks. The root has no button, and its pictures
// let the pointer through.
void BuildMonsterSlot(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {100, 120};
    root.AddComponent<MonsterSlot>();
    Picture(Fill(root, "Obj_MonsterBG"), PANEL_COLOR)->raycastTarget = false;
    Picture(Fill(root, "Obj_BossBG"), {0.45f, 0.18f, 0.2f, 1})->raycastTarget = false;
    Picture(Box(root, "Image_Icon", {0, 10}, {80, 80}), engine::Color::White())->raycastTarget = false;
    auto& tag = Box(root, "Obj_BossTag", {0, 50}, {70, 24});
    Picture(tag, {0.8f, 0.2f, 0.2f, 1})->raycastTarget = false;
    Label(tag, "Text", "BOSS", 18, {0, 0}, {70, 24});
    Label(root, "Text_Level", "", 20, {0, -45}, {100, 28});
}

}  // namespace

void RegisterStageSelectTemplates() {
    // Parts first: the popups take copies of them when they are built.
    engine::Resources::RegisterTemplate(StageSelectTemplates::STAGE_BUTTON, BuildStageButton);
    engine::Resources::RegisterTemplate(StageSelectTemplates::ITEM_SLOT, BuildItemSlot);
    engine::Resources::RegisterTemplate(MonsterSlot::TEMPLATE, BuildMonsterSlot);
    // The two popups differ only in the component added here. It is created before the shared
    // builder runs, since the builder needs its pointer to bind the clicks.
    engine::Resources::RegisterTemplate("Prefab/UI/Main/PopupPrepareStage", [](GameObject& root) {
        BuildChapterPopup(root, root.AddComponent<PopupPrepareStage>());
    });
    engine::Resources::RegisterTemplate("Prefab/UI/Main/PopupPrepareReverse", [](GameObject& root) {
        BuildChapterPopup(root, root.AddComponent<PopupPrepareReverse>());
    });
    engine::Resources::RegisterTemplate("Prefab/UI/Main/PopupBuyItem", BuildBuyItem);
}
