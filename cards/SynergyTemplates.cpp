// The synergy tab with its list cell, and the two synergy popups.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/CardSettingSynergyDialog.h"
#include "cards/CardTemplates.h"
#include "cards/SynergyPopups.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// The natural size of a card slot; smaller cards are made by scaling, not by another size.
constexpr engine::Vector2 CELL_SIZE{CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT};
// Shared by the cell, the slot inside it and the list view, which must agree on the height of a
// row.
constexpr engine::Vector2 SYNERGY_CELL{660, 250};
// DECK_PLACES is also the length to which PopupSetSynergy pads a short deck. With three icons, a
// fourth completed synergy has nothing to press.
constexpr int MEMBER_SLOTS = 4, DECK_PLACES = 5, SYNERGY_ICONS = 3;

CardSlot* Slot(GameObject& parent, const std::string& name, engine::Vector2 offset, float scale = 1) {
    auto& face = Box(parent, name, offset, CELL_SIZE);
    // Scales the whole card with its parts, while the offset stays in the parent's units. At 0.7 a
    // card shrinks around its place and the spacing is left as given.
    face.transform().localScale = {scale, scale, 1};
    return CardSlotTemplate::BuildCardSlot(face);
}

// Member slots in a row from `left`, each `step` apart.
std::vector<engine::Ref<CardSlot>> Members(GameObject& parent, float left, float y, float step, float scale) {
    // The refs come back in slot order, which is the order of the synergy's card ids. From -270
    // with step 95 the slots stand at -270, -175, -80 and 15.
    std::vector<engine::Ref<CardSlot>> slots;
    for (int i = 0; i < MEMBER_SLOTS; ++i)
        slots.emplace_back(Slot(parent, "CardSlot_" + std::to_string(i), {left + step * i, y}, scale));
    return slots;
}

void BuildSynergyListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = SYNERGY_CELL;
    auto* cell = root.AddComponent<SynergyListCell>();
    Picture(root, PANEL_COLOR);
    auto* button = root.AddComponent<engine::Button>();
    BindClick(button, cell, &SynergyListCell::OnClick);
    auto& slotObject = Box(root, "SynergySlot", {0, 0}, SYNERGY_CELL);
    // SynergySlot looks up no controls itself, so each ref it uses has to be set here.
    auto* slot = slotObject.AddComponent<SynergySlot>();
    slot->mImage_Icon = engine::Ref<engine::Image>(Picture(Box(slotObject, "Image_Icon", {-280, 80}, {70, 70}), {1, 1, 1, 1}));
    slot->mText_Name = engine::Ref<engine::Text>(
        Label(slotObject, "Text_Name", "", 26, {-80, 95}, {300, 40}, engine::Text::Alignment::MiddleLeft));
    slot->mCardSlot = Members(slotObject, -270, -30, 95, 0.7f);
    for (auto& member : slot->mCardSlot) {
        // The face and four of its parts grey out together.
        GameObject& face = member->gameObject();
        // The order is part of the contract with SynergySlot::SetDisable: the face first, then its
        // parts, exactly DISABLE entries for each member. Four members give 20 entries.
        slot->mDisable.emplace_back(face.AddComponent<GrayScaleEffect>());
        for (int part = 0; part < SynergySlot::DISABLE - 1; ++part) {
            // A face with fewer than four children gets a null entry instead of none, so the
            // effects of the following members keep their positions.
            GameObject* child = part < face.transform().ChildCount() ? &face.transform().GetChild(part)->gameObject() : nullptr;
            slot->mDisable.emplace_back(child ? child->AddComponent<GrayScaleEffect>() : nullptr);
        }
    }
    auto text = [&](const char* name, engine::Vector2 at, engine::Vector2 size, int font) {
        return engine::Ref<engine::Text>(Label(slotObject, name, "", font, at, size, engine::Text::Alignment::MiddleLeft));
    };
    slot->mText_CurrentLevel = text("Text_CurrentLevel", {170, 80}, {280, 36}, 24);
    slot->mText_CurrentDesc = text("Text_CurrentDesc", {170, 30}, {280, 60}, 20);
    slot->mText_NextLevel = text("Text_NextLevel", {170, -30}, {280, 36}, 20);
    slot->mText_NextDesc = text("Text_NextDesc", {170, -80}, {280, 60}, 18);
}

void BuildSetSynergy(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupSetSynergy>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 760});
    Label(window, "Text_Title", "Put the synergy into your deck", 30, {0, 330}, {560, 56});
    BindClick(PushButton(window, "Button_Close", "X", {290, 330}, {70, 70}, PLAIN_COLOR), popup, &PopupSetSynergy::Close);
    // Unlike the list cell, this popup finds its controls by name in Awake, so these names and
    // their numbers must match the ones it asks for. The places run from -260 to 260.
    for (int i = 0; i < DECK_PLACES; ++i)
        Slot(window, "DeckCards_" + std::to_string(i), {-260.0f + 130 * i, 150});
    for (int i = 0; i < MEMBER_SLOTS; ++i) {
        const engine::Vector2 at{-195.0f + 130 * i, -150};
        // The mark is 12 larger than the card both ways, so a border of 6 shows around the card at
        // the same centre.
        auto& mark = Box(window, "Obj_Selected_" + std::to_string(i), at, {CELL_SIZE.x + 12, CELL_SIZE.y + 12});
        // The mark only decorates; as a raycast target it could take presses meant for the card.
        Picture(mark, {1, 0.85f, 0.2f, 0.6f})->raycastTarget = false;
        mark.SetActive(false);
        Slot(window, "ChangeCards_" + std::to_string(i), at);
    }
}

void BuildApplySynergy(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupApplySynergy>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 620});
    BindClick(PushButton(window, "Button_Close", "X", {290, 260}, {70, 70}, PLAIN_COLOR), popup, &PopupApplySynergy::Close);
    for (int i = 0; i < SYNERGY_ICONS; ++i) {
        auto& icon = Box(window, "Image_ApplySynergies_" + std::to_string(i), {-90.0f + 90 * i, 240}, {70, 70});
        Picture(icon, {0.85f, 0.7f, 0.3f, 1});
        // Needed for the press: BindIndexed passes over an icon without a button.
        icon.AddComponent<engine::Button>();
        // Stays hidden until OpenPopup has a completed synergy for it.
        icon.SetActive(false);
    }
    // PopupApplySynergy finds this object by its name, but the parts of the slot are wired
    // directly below.
    auto& slotObject = Box(window, "SynergySlot", {0, -60}, {640, 440});
    Picture(slotObject, PANEL_COLOR);
    auto* slot = slotObject.AddComponent<ApplySynergySlot>();
    slot->mImage_Icon = engine::Ref<engine::Image>(Picture(Box(slotObject, "Image_Icon", {-260, 160}, {80, 80}), {1, 1, 1, 1}));
    slot->mText_Name = engine::Ref<engine::Text>(
        Label(slotObject, "Text_Name", "", 28, {0, 170}, {360, 44}, engine::Text::Alignment::MiddleLeft));
    slot->mText_CurrentLevel = engine::Ref<engine::Text>(
        Label(slotObject, "Text_CurrentLevel", "", 24, {0, 125}, {360, 36}, engine::Text::Alignment::MiddleLeft));
    // Full-size cards here, so the step is wider: -225, -75, 75 and 225.
    slot->mCardSlot = Members(slotObject, -225, -10, 150, 1);
    slot->mText_CurrentDesc = engine::Ref<engine::Text>(Label(slotObject, "Text_CurrentDesc", "", 22, {0, -160}, {600, 70}));
}

}  // namespace

void BuildCardSettingSynergyTab(GameObject& content, engine::Vector2 offset) {
    auto& tab = Box(content, CardSettingSynergyDialog::OBJECT_NAME, offset, {700, 960});
    tab.AddComponent<CardSettingSynergyDialog>();
    // The list takes its cells by template name, so this must be the name under which
    // RegisterSynergyTemplates registers the cell.
    VerticalListView<SynergyScrollView>(tab, {0, 0}, {680, 940}, CardTemplates::SYNERGY_LIST_CELL, SYNERGY_CELL,
                                        PANEL_COLOR, 16);
}

void RegisterSynergyTemplates() {
    // Hands over the builder functions under their names; nothing is built by this call itself.
    engine::Resources::RegisterTemplate(CardTemplates::SYNERGY_LIST_CELL, BuildSynergyListCell);
    engine::Resources::RegisterTemplate(CardTemplates::SET_SYNERGY, BuildSetSynergy);
    engine::Resources::RegisterTemplate(CardTemplates::APPLY_SYNERGY, BuildApplySynergy);
}
