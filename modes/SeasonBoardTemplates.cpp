/*
 * Builds, in code, the widget trees of the ranking row, of the two last-season popups and of the
 * season board. The row and the popups are registered under resource paths, while the board is
 * built by a direct call from the hosting window's own builder. The board gives its list the row's
 * path and loads the same path once more for the player's own row, so the row template has to be
 * registered before a board is built. Both popups share DimmedWindow for their backdrop and close
 * button, then add their own reward pictures and confirm button.
 */
#include "modes/SeasonBoardTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/LeaderBoardRankList.h"
#include "modes/PopupInfiniteWaveRankReward.h"
#include "modes/PopupPVPRankReward.h"
#include "modes/SeasonBoard.h"
#include "widgets/ListViewTemplate.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Color kRowColor{0.28f, 0.30f, 0.38f, 1};

void BuildRankListCell(GameObject& root) {
    // The list is given this same size for its rows and the own row is placed by it, so a change
    // to kRowSize moves all of them together.
    root.AddComponent<engine::RectTransform>()->sizeDelta = SeasonBoardTemplates::kRowSize;
    Picture(Fill(root, "Obj_BG"), kRowColor)->raycastTarget = false;
    // The rank picture, the frame and the rank number share one centre at x -230. They are created
    // back to front, so the number lies over the pictures.
    Picture(Box(root, "Image_Rank", {-230, 0}, {70, 70}), engine::Color::White())->raycastTarget = false;
    Picture(Box(root, "Text_Rankinfo", {-230, 0}, {70, 70}), engine::Color::White(), "rank_frame")->raycastTarget =
        false;
    Label(root, "Text_Rank", "", 30, {-230, 0}, {80, 60});
    Label(root, "Text_Nickname", "", 28, {-20, 0}, {300, 60}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_Wave", "", 28, {200, 0}, {140, 60}, engine::Text::Alignment::MiddleRight);
    root.AddComponent<LeaderBoardRankListCell>();
}

// The dim and the window over it (the dim first: drawn later it would take every touch the
// window's buttons should), with the window's close button.
template <typename Popup>
GameObject& DimmedWindow(GameObject& root, Popup* popup, engine::Vector2 size, engine::Vector2 closeAt) {
    // The dim and the X both run the popup's Close, so a touch outside the window ends the popup
    // just as the button does.
    BindClick(DimButton(root, "Button_DimClose"), popup, &Popup::Close);
    auto& window = Window(root, {0, 0}, size);
    BindClick(PushButton(window, "Button_Close", "X", closeAt, {70, 70}, PLAIN_COLOR), popup, &Popup::Close);
    return window;
}

// Two rewards stand side by side, the gem at x -120 and the bell at 120, each with its count 70
// below the picture. The rank and count texts start empty and have to be filled at run time.
void BuildPVPRankReward(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupPVPRankReward>();
    root.AddComponent<WindowSound>();
    auto& window = DimmedWindow(root, popup, {600, 560}, {250, 230});
    Label(window, "Text_Title", "Last season", 36, {0, 200}, {460, 60});
    Label(window, "Text_LastRank", "", 32, {0, 110}, {500, 60});
    Picture(Box(window, "Image_Gem", {-120, 0}, {80, 80}), engine::Color::White(), "icon_gem")->raycastTarget = false;
    Label(window, "Text_GemCount", "", 30, {-120, -70}, {180, 50});
    Picture(Box(window, "Image_Bell", {120, 0}, {80, 80}), engine::Color::White(), "icon_bell")->raycastTarget = false;
    Label(window, "Text_BellCount", "", 30, {120, -70}, {180, 50});
    // The label is left empty here because LocalizeButton is given the CONFIRM string key for it.
    // The button runs the same Close as the dim and the X.
    auto* ok = PushButton(window, "Button_Confirm", "", {0, -200}, {260, 90}, CONFIRM_COLOR);
    LocalizeButton(*ok, StringConstants::CONFIRM);
    BindClick(ok, popup, &PopupPVPRankReward::Close);
}

void BuildInfiniteWaveRankReward(GameObject& root) {
    PopupRoot(root);
    auto* popup = root.AddComponent<PopupInfiniteWaveRankReward>();
    root.AddComponent<WindowSound>();
    // The X sits 50 in from the window's right and top edges: 600 / 2 - 50 = 250 and 520 / 2 - 50
    // = 210. A new window size needs a new position here.
    auto& window = DimmedWindow(root, popup, {600, 520}, {250, 210});
    Label(window, "Text_Title", "Last season", 36, {0, 180}, {460, 60});
    Label(window, "Text_LastRank", "", 32, {0, 90}, {500, 60});
    Picture(Box(window, "Image_Gem", {0, -10}, {80, 80}), engine::Color::White(), "icon_gem")->raycastTarget = false;
    Label(window, "Text_RewardCount", "", 30, {0, -80}, {200, 50});
    auto* ok = PushButton(window, "Button_Confirm", "", {0, -180}, {260, 90}, CONFIRM_COLOR);
    LocalizeButton(*ok, StringConstants::CONFIRM);
    BindClick(ok, popup, &PopupInfiniteWaveRankReward::Close);
}

}  // namespace

namespace SeasonBoardTemplates {

SeasonBoard* BuildSeasonBoard(GameObject& root, GameObject& parent, const BoardNames& names, engine::Vector2 offset,
                              engine::Vector2 size) {
    auto& area = Box(parent, "Obj_SeasonBoard", offset, size);
    // Positions inside the area are measured from its centre with y upwards, so the edges lie at
    // plus and minus half the height.
    const float top = size.y / 2, bottom = -size.y / 2;
    Label(area, names.Countdown, "", 26, {0, top - 25}, {size.x - 20, 44});
    // For a height of 620 the edges are 310 and -310. The countdown is centred at 285, the list
    // runs from 255 down to -200, and the own row is centred at -260 with its top at -215, which
    // leaves 15 free under the list.
    const float listTop = top - 55, listBottom = bottom + kRowSize.y + 20;
    auto* list = VerticalListView<LeaderBoardRankScrollView>(area, {0, (listTop + listBottom) / 2},
                                                             {size.x, listTop - listBottom}, RANK_LIST_CELL,
                                                             kRowSize, PANEL_COLOR, 8);
    // The list is made without a name, so it gets the host's name for it here.
    list->gameObject().SetName(names.List);
    PinContentTopLeft(*list);
    OwnRow(area, names.OwnRow, {0, bottom + kRowSize.y / 2 + 5});
    return root.AddComponent<SeasonBoard>();
}

// Puts the content's pivot in its top left corner, so a change of its size extends it to the right
// and downwards. A list without a ScrollRect, or one without content, is left as it is.
void PinContentTopLeft(engine::Component& list) {
    auto* scroll = list.GetComponent<engine::ScrollRect>();
    if (auto* content = scroll ? scroll->content.Get() : nullptr) content->pivot = {0, 1};
}

// Makes one more copy of the list's row outside the list, under the name the host expects. Returns
// null when no copy could be made; BuildSeasonBoard ignores the result, so the board is then built
// without an own row.
engine::GameObject* OwnRow(GameObject& parent, const std::string& name, engine::Vector2 centre) {
    auto own = engine::Instantiate(engine::Resources::Load(RANK_LIST_CELL), &parent);
    if (!own) return nullptr;
    own->SetName(name);
    if (auto* rect = own->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(centre);
    return own.get();
}

}  // namespace SeasonBoardTemplates

void RegisterSeasonBoardTemplates() {
    engine::Resources::RegisterTemplate(SeasonBoardTemplates::RANK_LIST_CELL, BuildRankListCell);
    engine::Resources::RegisterTemplate(SeasonBoardTemplates::PVP_RANK_REWARD, BuildPVPRankReward);
    engine::Resources::RegisterTemplate(SeasonBoardTemplates::INFINITE_WAVE_RANK_REWARD, BuildInfiniteWaveRankReward);
}
