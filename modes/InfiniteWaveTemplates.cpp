// The endless-wave window's template, with the season board.
#include "modes/InfiniteWaveTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/SeasonBoardTemplates.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr engine::Color MARK_COLOR{0.9f, 0.25f, 0.2f, 1};
constexpr engine::Color CHECK_COLOR{0.3f, 0.8f, 0.35f, 1};
constexpr engine::Color PASS_COLOR{0.55f, 0.35f, 0.75f, 1};

// Builds one page arrow with its attention mark. The mark's name is a parameter because the two
// arrows' marks differ in name, which lets the window find and switch each one alone. It starts
// hidden.
GameObject& PageButton(GameObject& parent, const std::string& name, const std::string& mark, const char* label,
                       Vector2 offset, InfiniteWavePanel* panel, void (InfiniteWavePanel::*method)()) {
    auto& object = Box(parent, name, offset, {80, 120});
    Picture(object, PLAIN_COLOR);
    BindClick(object.AddComponent<engine::Button>(), panel, method);
    Label(object, "Text", label, 40, {0, 0}, {80, 120});
    auto& exclamation = Box(object, mark, {30, 50}, {30, 30});
    Picture(exclamation, MARK_COLOR)->raycastTarget = false;
    exclamation.SetActive(false);
    return object;
}

void BuildPanel(GameObject& root) {
    PopupRoot(root);
    auto& window = Window(root, {0, 0}, {680, 1220});
    auto* board = SeasonBoardTemplates::BuildSeasonBoard(
        root, window, {"RankScrollView", "MyRankInfo", "Text_RemainTime"}, {0, 330}, {640, 500});
    (void)board;
    // The window component is added before any button, since each click binding below needs its
    // pointer.
    auto* panel = root.AddComponent<InfiniteWavePanel>();
    root.AddComponent<WindowSound>();
    Label(window, "Text_Title", "Infinite Wave", 36, {0, 580}, {400, 50});
    BindClick(PushButton(window, "Button_Close", "X", {300, 580}, {70, 70}, PLAIN_COLOR), panel, &InfiniteWavePanel::Close);
    BindClick(PushButton(window, "Button_Help", "?", {-300, 580}, {60, 60}, PLAIN_COLOR), panel,
              &InfiniteWavePanel::OnClickHelp);
    BindClick(PushButton(window, "Button_Rewards", "Rewards", {-230, 40}, {150, 50}, PLAIN_COLOR), panel,
              &InfiniteWavePanel::OnClickRewards);

    // Offsets count from the parent's centre. The arrows at 280 either way are 80 wide and so
    // reach the page's edges at 320. A slot at 100 with a width of 180 covers 10 to 190, which
    // leaves 20 between the two slots and 50 before the arrow.
    auto& page = Box(window, "Page", {0, -130}, {640, 260});
    Picture(page, FRAME_COLOR);
    Label(page, "Text_Wave", "", 40, {0, 100}, {200, 50});
    PageButton(page, "Obj_Prev", "Obj_PrevExclamation", "<", {-280, 0}, panel, &InfiniteWavePanel::OnClickPrev);
    PageButton(page, "Obj_Next", "Obj_NextExclamation", ">", {280, 0}, panel, &InfiniteWavePanel::OnClickNext);
    // Puts a copy of the slot template on the page. Both copies come from one template, so each
    // gets its own name to be told apart, then its position and its claim handler; the template's
    // button carries no handler of its own. If the template cannot be made, the slot is left out
    // and the rest of the window is still built.
    auto place = [&](const char* name, Vector2 offset, void (InfiniteWavePanel::*method)()) {
        auto object = engine::Instantiate(engine::Resources::Load(InfiniteWaveTemplates::REWARD_SLOT), &page);
        if (!object) return;
        object->SetName(name);
        object->GetComponent<engine::RectTransform>()->SetAnchoredPosition(offset);
        BindClick(object->GetComponent<engine::Button>(), panel, method);
    };
    place("NormalSlot", {-100, -20}, &InfiniteWavePanel::OnClickGetNormalItem);
    place("VIPSlot", {100, -20}, &InfiniteWavePanel::OnClickGetVIPItem);

    // The pass button, with the owned sign laid over it at the same size. The sign starts hidden,
    // and its picture takes no raycasts.
    auto& pass = Box(window, "Pass", {-160, -330}, {300, 100});
    Picture(pass, PASS_COLOR);
    BindClick(pass.AddComponent<engine::Button>(), panel, &InfiniteWavePanel::OnClickBuyPayReward);
    Label(pass, "Text_Buy", "", 30, {0, 0}, {260, 50});
    auto& owned = Box(pass, "Obj_CompleteBuy", {0, 0}, {300, 100});
    Picture(owned, CHECK_COLOR)->raycastTarget = false;
    Label(owned, "Text", "Pass", 30, {0, 0}, {260, 50});
    owned.SetActive(false);

    // The daily reward's three states fill the same 300 by 100 area, one over the other: still to
    // earn, already taken, and ready to claim. None is hidden here, so which one shows is decided
    // when the window is filled. Only the claim state has a button.
    auto& today = Box(window, "Today", {160, -330}, {300, 100});
    Picture(today, PANEL_COLOR);
    Label(Box(today, "Obj_TodayInfo", {0, 0}, {300, 100}), "Text", "Clear a wave today", 24, {0, 0}, {280, 90});
    Label(Box(today, "Obj_TodayFinishInfo", {0, 0}, {300, 100}), "Text", "Taken today", 24, {0, 0}, {280, 90});
    auto& claim = Box(today, "Obj_TodayReward", {0, 0}, {300, 100});
    BindClick(claim.AddComponent<engine::Button>(), panel, &InfiniteWavePanel::OnClickGetTodayReward);
    Label(claim, "Text_TodayRewardCount", "", 30, {0, 0}, {260, 60});

    auto* start = PushButton(window, "Button_BattleStart", "Start", {0, -500}, {340, 110}, CONFIRM_COLOR);
    BindClick(start, panel, &InfiniteWavePanel::OnClickBattleStart);
}

}  // namespace

// The slot template is registered before the window, because BuildPanel loads it by its path to
// make the two slots.
void RegisterInfiniteWaveTemplates() {
    RegisterInfiniteWaveRewardTemplates();
    engine::Resources::RegisterTemplate(InfiniteWaveTemplates::PANEL, BuildPanel);
}
