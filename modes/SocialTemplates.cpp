/*
 * Builds the social popup as one window with a tab bar and two dialogs, and the friend row as a
 * template of its own. BuildPopupSocial creates the window and then has each dialog built into it,
 * while the friend list gets its rows by the row template's path. Both templates must be
 * registered before the popup is opened.
 */
#include "modes/SocialTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "modes/ModeTemplateParts.h"
#include "modes/PopupSocial.h"
#include "store/StoreTemplateParts.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Vector2 kDialogSize{620, 900};
// Shared by the row template, the friend list and the frame of a found player, so all three keep
// the same size.
constexpr engine::Vector2 kRowSize{600, 110};

void BuildFriendListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = kRowSize;
    Picture(root, FRAME_COLOR);
    Label(root, "Text_NickName", "", 28, {-110, 22}, {360, 44}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_LastPlay", "", 20, {-110, -25}, {360, 36}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_CurrentStage", "", 26, {115, 0}, {90, 44});
    PushButton(root, "Button_Send", "Send", {230, 0}, {120, 70}, CONFIRM_COLOR);
    root.AddComponent<FriendListCell>();
}

// Both dialogs take the same place and differ by the number in their name. Dialogs_0 is the friend
// list and Dialogs_1 the search, in the order of the tab labels.
GameObject& Dialog(GameObject& window, int index) {
    return Box(window, "Dialogs_" + std::to_string(index), {0, -60}, kDialogSize);
}

void BuildFriendDialog(GameObject& window) {
    auto& dialog = Dialog(window, 0);
    dialog.AddComponent<SocialFriendDialog>();
    // The list covers y -310 to 450 in the dialog. The connect box below it covers -445 to -335,
    // so the two stay 25 apart.
    StoreTemplateParts::VerticalList<FriendScrollView>(dialog, {0, 70}, {620, 760}, SocialTemplates::FRIEND_LIST_CELL,
                                                       kRowSize);
    auto& connect = Box(dialog, "Obj_FacebookConnect", {0, -390}, {620, 110});
    Picture(connect, PANEL_COLOR);
    Label(connect, "Text_FacebookConnect", "Connect Facebook to play with friends", 24, {0, 0}, {580, 90});
}

void BuildSearchDialog(GameObject& window) {
    auto& dialog = Dialog(window, 1);
    auto* search = dialog.AddComponent<SocialSearchDialog>();
    TextField(dialog, "InputField_Search", "Text_PlaceHolder", {-90, 380}, {420, 80});
    BindClick(PushButton(dialog, "Button_Search", "Search", {220, 380}, {150, 80}, CONFIRM_COLOR), search,
              &SocialSearchDialog::OnClickSearch);
    auto& notice = Box(dialog, "Obj_Exclamation", {0, 150}, {620, 200});
    Label(notice, "Text_Exclamation", "Search for a player by nickname", 26, {0, 0}, {580, 120});
    auto& found = Box(dialog, "Obj_SearchData", {0, 200}, kRowSize);
    Picture(found, FRAME_COLOR);
    Label(found, "Text_NickName", "", 28, {-110, 0}, {360, 44}, engine::Text::Alignment::MiddleLeft);
    // The found player's frame overlaps the notice above, so it starts hidden and the notice is
    // what a fresh search tab shows.
    found.SetActive(false);
}

void BuildPopupSocial(GameObject& root) {
    auto* popup = root.AddComponent<PopupSocial>();
    auto& window = ModeTemplateParts::PlainPopup(root, popup, "Friends", {660, 1160});
    // The tabs are centred at y 440, above the dialogs, whose top edge is at -60 + 450 = 390.
    ModeTemplateParts::Tabs(window, "TabGroup", {"Friends", "Search"}, {0, 440}, 620);
    BuildFriendDialog(window);
    BuildSearchDialog(window);
}

}  // namespace

void RegisterSocialTemplates() {
    engine::Resources::RegisterTemplate(SocialTemplates::FRIEND_LIST_CELL, BuildFriendListCell);
    engine::Resources::RegisterTemplate(SocialTemplates::POPUP_SOCIAL, BuildPopupSocial);
}
