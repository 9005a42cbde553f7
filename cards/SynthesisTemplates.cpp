// The merge tab, the merge result popup and its result slot.
#include <memory>
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/CardSettingSynthesisDialog.h"
#include "cards/CardTemplates.h"
#include "cards/PopupSynthesisResult.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Anchors.h"
#include "engine/Animator.h"
#include "engine/Layout.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// One size for the chosen faces, the materials, the results and the list cells, so a card keeps
// its size wherever it appears.
constexpr engine::Vector2 CELL_SIZE{CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT};
constexpr float PLACE_HEIGHT = 260;

// The name passed in serves both the controller and its single state. Each call makes a new
// controller, so no two animators built here share one.
std::shared_ptr<const engine::AnimatorController> Once(const char* name, float length) {
    return std::make_shared<const engine::AnimatorController>(engine::AnimatorController{name, {{name, length, false}}});
}

// A chosen card's place: its pair-complete animation, its effect beneath the card face, and the
// pieces it gives up, in a holder the tab's row lays out (the face itself is moved by the merge).
void MergePlace(GameObject& parent, CardSettingSynthesisDialog* tab, const char* slot, const char* effect,
                const char* need, const std::string& complete, int index) {
    // The place's own position stays at zero because the row sets it. The control names come from
    // the caller; index only numbers the place and tells the click handler which card was pressed,
    // 0 for the first and 1 for the second.
    auto& place = Box(parent, "Place_" + std::to_string(index), {0, 0}, {220, PLACE_HEIGHT});
    auto& done = Box(place, complete, {0, 0}, {60, 30});
    engine::Anchors::Pin(*done.GetComponent<engine::RectTransform>(), engine::ChildAlignment::UpperCenter, {60, 30});
    auto* anim = done.AddComponent<engine::Animator>();
    anim->SetController(Once("Complete", 0.5f));
    // Built disabled so that the animation does not run as soon as the tab appears.
    anim->SetEnabled(false);
    // Made before the face so that it lies beneath it. It is 20 larger than the card on both axes
    // and shares its centre, which leaves a rim of 10 on each side.
    auto& fx = Box(place, effect, {0, 10}, {CELL_SIZE.x + 20, CELL_SIZE.y + 20});
    Picture(fx, {1, 0.9f, 0.4f, 0.4f})->raycastTarget = false;
    fx.SetActive(false);
    auto& face = Box(place, slot, {0, 10}, CELL_SIZE);
    CardSlotTemplate::BuildCardSlot(face);
    // The button belongs to the card slot, so this lookup has to follow BuildCardSlot; a bare Box
    // carries none.
    BindClick(face.GetComponent<engine::Button>(), tab, &CardSettingSynthesisDialog::OnClickSetCard, index);
    auto* label = Label(place, need, "", 22, {0, 0}, {200, 36});
    engine::Anchors::Dock(*label->GetComponent<engine::RectTransform>(), engine::Anchors::Edge::Bottom, 36);
}

// A row of the tab: its children side by side, centred.
GameObject& Row(GameObject& parent, const std::string& name, float height, float spacing) {
    // The children have to fit in 660 with their gaps. The merge row needs 220 + 100 + 220 plus
    // two gaps of 40, which is 620; the bottom bar needs 120 + 180 + 120 + 160 plus three gaps of
    // 16, which is 628. Check these sums before widening a button.
    auto& row = Box(parent, name, {0, 0}, {660, height});
    auto* layout = row.AddComponent<engine::RowLayout>();
    layout->spacing = spacing;
    layout->childAlignment = engine::ChildAlignment::MiddleCenter;
    return row;
}

// Serves both as the registered template's builder and as a direct call for the hidden slot inside
// the result popup, so a change here affects both.
void BuildResultSlot(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = CELL_SIZE;
    auto* slot = root.AddComponent<MergeResultCardSlot>();
    // Each effect starts inactive and lets clicks through. All four are made before the face and
    // are 24 larger than it, so whichever is switched on shows as a rim of 12 around the card.
    auto fx = [&](const char* name, engine::Color color) {
        auto& object = Box(root, name, {0, 0}, {CELL_SIZE.x + 24, CELL_SIZE.y + 24});
        Picture(object, color)->raycastTarget = false;
        object.SetActive(false);
        return engine::Ref<GameObject>(&object);
    };
    slot->mFx_Back = fx("Fx_Back", {1, 1, 1, 0.25f});
    slot->mFx_Rare = fx("Fx_Rare", {0.3f, 0.6f, 1, 0.6f});
    slot->mFx_Unique = fx("Fx_Unique", {0.7f, 0.35f, 1, 0.6f});
    slot->mFx_Legend = fx("Fx_Legend", {1, 0.8f, 0.25f, 0.6f});
    auto& face = Box(root, "ResultSlot", {0, 0}, CELL_SIZE);
    slot->mResultSlot = engine::Ref<CardSlot>(CardSlotTemplate::BuildCardSlot(face));
}

void BuildSynthesisResult(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSynthesisResult>();
    // The load goes by name, so the slot template has to be registered before this popup is built.
    popup->mResultSlotTemplate = engine::Resources::Load(CardTemplates::MERGE_RESULT_SLOT);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 900});
    auto* anim = Box(window, "Anim", {0, 0}, {10, 10}).AddComponent<engine::Animator>();
    anim->SetController(Once("Open", 0.3f));
    anim->SetEnabled(false);
    Label(window, "Text_Title", "Merge result", 34, {0, 400}, {500, 60});
    BindClick(PushButton(window, "Button_Close", "OK", {0, -390}, {200, 70}, CONFIRM_COLOR), popup,
              &PopupSynthesisResult::Close);
    // The two material slots sit 90 to either side of the centre line. No click is bound to them
    // here, unlike the faces in the merge tab.
    for (auto [name, x] : {std::pair{"MaterialSlot_1", -90.0f}, std::pair{"MaterialSlot_2", 90.0f}}) {
        auto& face = Box(window, name, {x, 240}, CELL_SIZE);
        CardSlotTemplate::BuildCardSlot(face);
    }
    // The results fill rows under the materials; the first is the template's own slot, hidden.
    auto& results = Box(window, "Results", {0, -80}, {640, 420});
    auto& original = Box(results, "TemponarySlot", {0, 0}, CELL_SIZE);
    BuildResultSlot(original);
    original.SetActive(false);
}

}  // namespace

// The tab, top to bottom: the two chosen cards with the merge between them, the merge count, the
// card list taking the room left, and the bottom bar (the grade button, the price, Merge). A
// column lays them out, so the list can never cover the bar.
void BuildCardSettingSynthesisTab(GameObject& content, engine::Vector2 offset) {
    auto& root = Box(content, CardSettingSynthesisDialog::OBJECT_NAME, offset, {700, 960});
    // The component comes before the controls because MergePlace and the click bindings below need
    // the pointer to it.
    auto* tab = root.AddComponent<CardSettingSynthesisDialog>();
    auto* column = root.AddComponent<engine::ColumnLayout>();
    column->padding = {0, 0, 10, 10};
    column->spacing = 14;
    column->childAlignment = engine::ChildAlignment::UpperCenter;

    auto& places = Row(root, "MergePlaces", PLACE_HEIGHT, 40);
    // A row places its children in the order they are made, so the merge animation has to be built
    // between the two places to appear between the cards.
    MergePlace(places, tab, "FirstSlot", "FirstSlotEffect", "Text_FirstNeedCount", "SetupComplete_0", 0);
    auto& merge = Box(places, "Anim_DoSynthesis", {0, 0}, {100, 100});
    auto* anim = merge.AddComponent<engine::Animator>();
    anim->SetController(Once("Merge", 0.6f));
    anim->SetEnabled(false);
    MergePlace(places, tab, "SecondSlot", "SecondSlotEffect", "Text_SecondNeedCount", "SetupComplete_1", 1);

    auto& counts = Row(root, "Counts", 70, 20);
    // Positions in this row are zero because the layout sets them; only the sizes and the order of
    // the calls matter.
    BindClick(PushButton(counts, "Button_Min", "Min", {0, 0}, {90, 60}, PLAIN_COLOR), tab, &CardSettingSynthesisDialog::OnClickMin);
    BindClick(PushButton(counts, "Button_Minus", "-", {0, 0}, {70, 60}, PLAIN_COLOR), tab, &CardSettingSynthesisDialog::OnClickMinus);
    Label(counts, "Text_SweepCount", "1", 30, {0, 0}, {120, 60});
    BindClick(PushButton(counts, "Button_Plus", "+", {0, 0}, {70, 60}, PLAIN_COLOR), tab, &CardSettingSynthesisDialog::OnClickPlus);
    BindClick(PushButton(counts, "Button_Max", "Max", {0, 0}, {90, 60}, PLAIN_COLOR), tab, &CardSettingSynthesisDialog::OnClickMax);

    auto* list = VerticalListView<PopupCardSettingScrollView>(root, {0, 0}, {680, 420}, CardTemplates::CARD_SETTING_LIST_CELL,
                                                              CELL_SIZE, PANEL_COLOR, 20, 4, 36);
    // The list is the one child that stretches. Of the height 960, padding takes 20, the three
    // rows 260 + 70 + 70 and the three gaps 42, which leaves the list 498 rather than the 420 it
    // was built with.
    list->gameObject().AddComponent<engine::LayoutElement>()->flexibleHeight = 1;

    auto& bar = Row(root, CardSettingSynthesisDialog::BAR_NAME, 70, 16);
    Label(bar, "Text_Collection", "", 22, {0, 0}, {120, 50});
    auto& sort = Box(bar, "ButtonSort", {0, 0}, {180, 60});
    Picture(sort, PLAIN_COLOR);
    // No click is bound here. The ButtonSort component goes on the same object and receives the
    // grade labels instead.
    sort.AddComponent<engine::Button>();
    Label(sort, "Text", "", 22, {0, 0}, {170, 56});
    auto* grades = sort.AddComponent<ButtonSort>();
    // Copies the whole label array, so a grade added to MERGE_GRADE_LABELS needs no change here.
    grades->StringIndexList.assign(std::begin(CardTemplates::MERGE_GRADE_LABELS), std::end(CardTemplates::MERGE_GRADE_LABELS));
    Label(bar, "Text_Price", "", 26, {0, 0}, {120, 50});
    BindClick(PushButton(bar, "Button_Synthesis", "Merge", {0, 0}, {160, 64}, CONFIRM_COLOR), tab,
              &CardSettingSynthesisDialog::OnClickSynthesis);
}

// Has to run before either name is loaded. The popup's builder itself loads the result slot, so
// the two registrations belong together.
void RegisterSynthesisTemplates() {
    engine::Resources::RegisterTemplate(CardTemplates::MERGE_RESULT_SLOT, BuildResultSlot);
    engine::Resources::RegisterTemplate(CardTemplates::SYNTHESIS_RESULT, BuildSynthesisResult);
}
