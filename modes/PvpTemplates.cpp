/*
 * Builds the versus lobby and its ranking, reward and record popups in code, and registers each
 * builder under a template path. A popup builder attaches the popup's component to the root, then
 * adds boxes, labels, buttons and lists as named children; numbered names such as Decks_0 tie a
 * control to its index. The record popup and its list cell meet only through RECORD_LIST_CELL and
 * a shared cell size.
 */
#include "modes/PvpTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/ModeTemplateParts.h"
#include "modes/PopupPVP.h"
#include "modes/PopupPVPRank.h"
#include "modes/PopupRank.h"
#include "modes/PopupPVPRecord.h"
#include "modes/PopupSeasonRewards.h"
#include "widgets/ListViewTemplate.h"
#include "modes/SeasonBoardTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using namespace ModeTemplateParts;
using engine::GameObject;

namespace {

constexpr engine::Color kBattleColor{0.78f, 0.32f, 0.22f, 1};

// Coordinates are taken from the parent's centre: the deck box at 250 with height 220 covers 360
// down to 140, the season board 130 down to -480, and the bottom bar starts right there. Growing
// one of them means moving its neighbours.
void BuildPopupPVP(GameObject& root) {
    PopupRoot(root);
    // Attached before the controls, because each BindClick below needs the component to bind to.
    auto* popup = root.AddComponent<PopupPVP>();
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {700, 1240});
    Label(window, "Text_Title", "Versus", 40, {0, 575}, {400, 60});
    BindClick(PushButton(window, "Button_Close", "X", {305, 575}, {70, 70}, PLAIN_COLOR), popup, &PopupPVP::Close);
    BindClick(PushButton(window, "Button_Help", "?", {-305, 575}, {70, 70}, PLAIN_COLOR), popup, &PopupPVP::OnClickHelp);

    // The player: skin picture, nickname and rank point.
    auto& profile = Box(window, "Obj_Profile", {0, 450}, {660, 150});
    Picture(profile, PANEL_COLOR);
    // With raycastTarget off the picture does not catch pointer input meant for what lies under
    // it.
    Picture(Box(profile, "Image_Profile", {-250, 0}, {130, 130}), engine::Color::White())->raycastTarget = false;
    Label(profile, "Text_Nickname", "", 32, {0, 30}, {320, 50}, engine::Text::Alignment::MiddleLeft);
    Label(profile, "Text_RankPointTitle", "Rank point", 24, {-60, -30}, {200, 40}, engine::Text::Alignment::MiddleLeft);
    Label(profile, "Text_RankPoint", "-", 30, {100, -30}, {160, 44}, engine::Text::Alignment::MiddleLeft);
    BindClick(PushButton(profile, "Button_Store", "Bells", {260, 0}, {120, 90}, PLAIN_COLOR), popup,
              &PopupPVP::OnClickStore);

    // The versus deck.
    auto& deck = Box(window, "Obj_Deck", {0, 250}, {660, 220});
    Picture(deck, PANEL_COLOR);
    for (int i = 0; i < PvpTemplates::DECK_SLOTS; ++i) {
        // The slots stand at x = -240, -120, 0, 120 and 240; a sixth at 360 would fall outside the
        // 660 wide box.
        auto& slot = Box(deck, "Decks_" + std::to_string(i), {-240.0f + 120.0f * static_cast<float>(i), 10},
                         {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(slot);
        slot.transform().localScale = {0.85f, 0.85f, 1};
    }
    BindClick(PushButton(deck, "Button_Deck", "Deck", {0, -85}, {200, 50}, PLAIN_COLOR), popup, &PopupPVP::OnClickDeck);

    // The season board.
    SeasonBoardTemplates::BuildSeasonBoard(root, window, {}, {0, -175}, {660, 610});

    // Tickets, the side buttons and the battle.
    auto& bottom = Box(window, "Obj_Bottom", {0, -545}, {660, 130});
    Label(bottom, "Text_RemainCount", "", 28, {-270, 25}, {120, 44});
    Label(bottom, "Text_TicketRemainTime", "", 22, {-270, -20}, {120, 36});
    BindClick(PushButton(bottom, "Button_TicketAdd", "+", {-180, 25}, {56, 56}, CONFIRM_COLOR), popup,
              &PopupPVP::OnClickTicketAdd);
    BindClick(PushButton(bottom, "Button_Rank", "Rank", {-90, -30}, {100, 60}, PLAIN_COLOR), popup, &PopupPVP::OnClickRank);
    BindClick(PushButton(bottom, "Button_RankReward", "Reward", {20, -30}, {110, 60}, PLAIN_COLOR), popup,
              &PopupPVP::OnClickRankReward);
    BindClick(PushButton(bottom, "Button_Records", "Records", {135, -30}, {110, 60}, PLAIN_COLOR), popup,
              &PopupPVP::OnClickRecords);
    BindClick(PushButton(bottom, "Button_BattleStart", "Battle", {260, 10}, {130, 100}, kBattleColor), popup,
              &PopupPVP::OnClickBattleStart);
}

void BuildPVPRank(GameObject& root) {
    auto* popup = root.AddComponent<PopupPVPRank>();
    auto& window = PlainPopup(root, popup, "Versus ranking", {660, 1100});
    SeasonBoardTemplates::PinContentTopLeft(*VerticalListView<LeaderBoardRankScrollView>(
        window, {0, 40}, {620, 860}, SeasonBoardTemplates::RANK_LIST_CELL, SeasonBoardTemplates::kRowSize, PANEL_COLOR, 8));
    // The player's own row sits outside the scrolling list, whose lower edge is at -390, so it
    // stays in view while the list moves.
    SeasonBoardTemplates::OwnRow(window, "MyRankInfo", {0, -470});
}

// Shared by both season reward popups. With bells a row holds Text_Gem and Text_Bell; without them
// it holds Image_Currency and Text_Reward, so the flag has to suit the names the popup looks up.
void BuildRewardTable(GameObject& window, int rows, bool bells) {
    const char* heads[] = {"Rank", "Gems", bells ? "Bells" : ""};
    // Headings stand at x = -200, 0 and 200; without bells the third is still made, with empty
    // text.
    for (int c = 0; c < 3; ++c) Label(window, std::string("Text_Head_") + std::to_string(c), heads[c], 26,
                                      {-200.0f + 200.0f * static_cast<float>(c), 380}, {180, 44});
    for (int i = 0; i < rows; ++i) {
        // Rows step down by 80 for a height of 70: ten rows run from 310 to -410, and the last
        // ends at -445, just inside the 900 high window.
        auto& row = Box(window, "RewardInfo_" + std::to_string(i), {0, 310.0f - 80.0f * static_cast<float>(i)}, {600, 70});
        Picture(row, PANEL_COLOR)->raycastTarget = false;
        Label(row, "Text_Rank", "", 26, {-200, 0}, {180, 60});
        if (bells) {
            Label(row, "Text_Gem", "", 26, {0, 0}, {180, 60});
            Label(row, "Text_Bell", "", 26, {200, 0}, {180, 60});
        } else {
            Picture(Box(row, "Image_Currency", {-40, 0}, {50, 50}), engine::Color::White())->raycastTarget = false;
            Label(row, "Text_Reward", "", 26, {60, 0}, {180, 60});
        }
    }
}

void BuildPVPReward(GameObject& root) {
    auto* popup = root.AddComponent<PopupPVPReward>();
    BuildRewardTable(PlainPopup(root, popup, "Season rewards", {660, 900}), 10, true);
}

void BuildInfiniteWaveReward(GameObject& root) {
    auto* popup = root.AddComponent<PopupInfiniteWaveReward>();
    BuildRewardTable(PlainPopup(root, popup, "Season rewards", {660, 900}), 10, false);
}

void BuildPVPRecord(GameObject& root) {
    auto* popup = root.AddComponent<PopupPVPRecord>();
    // The cell size {600, 230} given to the list below must match the one BuildPVPRecordListCell
    // sets on its root.
    auto& window = PlainPopup(root, popup, "Records", {660, 1100});
    SeasonBoardTemplates::PinContentTopLeft(*VerticalListView<PVPRecordScrollView>(
        window, {0, -30}, {620, 960}, PvpTemplates::RECORD_LIST_CELL, {600, 230}, PANEL_COLOR, 10));
}

void BuildPVPRecordListCell(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->sizeDelta = {600, 230};
    Picture(root, FRAME_COLOR)->raycastTarget = false;
    Picture(Box(root, "Image_Skin", {-240, 50}, {100, 100}), engine::Color::White())->raycastTarget = false;
    Label(root, "Text_Nickname", "", 28, {-40, 75}, {260, 44}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_Point", "", 24, {-40, 30}, {140, 40}, engine::Text::Alignment::MiddleLeft);
    Label(root, "Text_GetPoint", "", 24, {90, 30}, {100, 40}, engine::Text::Alignment::MiddleLeft);
    // Colours and names pair up by index: green for win, red for lose, grey for draw.
    const engine::Color badges[] = {{0.2f, 0.6f, 0.3f, 1}, {0.7f, 0.25f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}};
    const char* names[] = {"Type_Win", "Type_Lose", "Type_Draw"};
    // The three badges share one spot, so a cell reads properly with just one of them active.
    // Text_PlayInfo is made after them at the same place, to be drawn over the badge.
    for (int i = 0; i < 3; ++i) Picture(Box(root, names[i], {210, 75}, {130, 50}), badges[i])->raycastTarget = false;
    Label(root, "Text_PlayInfo", "", 26, {210, 75}, {130, 50});
    Label(root, "Text_Time", "", 22, {210, 30}, {150, 40}, engine::Text::Alignment::MiddleRight);
    for (int i = 0; i < PvpTemplates::DECK_SLOTS; ++i) {
        // Slots run from x = -200 to 200 in steps of 100, closer than in the lobby and so scaled
        // down further, to 0.6.
        auto& slot = Box(root, "CardSlots_" + std::to_string(i), {-200.0f + 100.0f * static_cast<float>(i), -55},
                         {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(slot);
        slot.transform().localScale = {0.6f, 0.6f, 1};
    }
    root.AddComponent<PVPRecordListCell>();
}

// Makes one leaderboard page with its own list and returns the page, so that the caller can put
// level tabs on it. The index has to follow the order of the tabs in BuildPopupRank: 0 Waves, 1
// Stages, 2 Reverse.
template <typename Dialog>
GameObject& RankDialog(GameObject& window, int index) {
    auto& dialog = Box(window, "Dialogs_" + std::to_string(index), {0, -60}, {620, 900});
    dialog.AddComponent<Dialog>();
    SeasonBoardTemplates::PinContentTopLeft(*VerticalListView<LeaderBoardRankScrollView>(
        dialog, {0, -40}, {620, 820}, SeasonBoardTemplates::RANK_LIST_CELL, SeasonBoardTemplates::kRowSize, PANEL_COLOR, 8));
    return dialog;
}

void BuildPopupRank(GameObject& root) {
    auto* popup = root.AddComponent<PopupRank>();
    auto& window = PlainPopup(root, popup, "Ranking", {660, 1160});
    Tabs(window, "TabGroup", {"Waves", "Stages", "Reverse"}, {0, 440}, 620);
    RankDialog<RankDialogInfiniteWave>(window, 0);
    // The list's upper edge is at 370 in the page, which leaves room for the level tabs at 410;
    // the wave page has none.
    Tabs(RankDialog<RankDialogStage>(window, 1), "TabGroup_Level", {"Easy", "Normal", "Hard"}, {0, 410}, 600);
    Tabs(RankDialog<RankDialogReverse>(window, 2), "TabGroup_Level", {"Easy", "Normal", "Hard"}, {0, 410}, 600);
}

}  // namespace

// RANK_LIST_CELL, which the ranking lists use for their rows, is not among these paths: it belongs
// to SeasonBoardTemplates.
void RegisterPvpTemplates() {
    engine::Resources::RegisterTemplate(PvpTemplates::POPUP_RANK, BuildPopupRank);
    engine::Resources::RegisterTemplate(PvpTemplates::POPUP_PVP, BuildPopupPVP);
    engine::Resources::RegisterTemplate(PvpTemplates::PVP_RANK, BuildPVPRank);
    engine::Resources::RegisterTemplate(PvpTemplates::PVP_REWARD, BuildPVPReward);
    engine::Resources::RegisterTemplate(PvpTemplates::INFINITE_WAVE_REWARD, BuildInfiniteWaveReward);
    engine::Resources::RegisterTemplate(PvpTemplates::PVP_RECORD, BuildPVPRecord);
    engine::Resources::RegisterTemplate(PvpTemplates::RECORD_LIST_CELL, BuildPVPRecordListCell);
}
