// The versus popups' templates: the start information and the result show the two sides (the
// opponent above, the player below) with the skin picture, nickname, points, hit points (start
// information only) and a row of five card slots; the round banner is one text and its animation.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/PVPUserInfo.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {
constexpr float ROUND_SECONDS = 1.2f;
constexpr float SLOT_SCALE = 0.75f;

// Builds one player's half under an object called name, the same name PVPUserInfo::Find is given
// as its side. Without the heart label that lookup leaves Text_Heart empty, and ShowHeart then
// does nothing.
void Side(GameObject& window, const char* name, float y, bool withHeart) {
    auto& side = Box(window, name, {0, y}, {640, 300});
    Picture(side, PANEL_COLOR);
    Picture(Box(side, "Image_Shaman", {-220, 50}, {150, 150}), engine::Color::White());
    Label(side, "Text_Nickname", "", 34, {60, 100}, {360, 50});
    Label(side, "Text_Point", "", 28, {60, 45}, {360, 44});
    if (withHeart) Label(side, "Text_Heart", "", 28, {60, -5}, {360, 44});
    const float width = CardSlotTemplate::WIDTH * SLOT_SCALE, height = CardSlotTemplate::HEIGHT * SLOT_SCALE;
    // Subtracting 2 centres a row of five: the slots stand at -2, -1, 0, 1 and 2 steps of width +
    // 10. Another DECK_SIZE would need another offset. PVPUserInfo::Find looks the slots up by
    // these numbered names.
    for (int i = 0; i < PVPUserInfo::DECK_SIZE; ++i) {
        auto& slot = Box(side, "CardSlots_" + std::to_string(i), {(i - 2) * (width + 10), -85}, {width, height});
        CardSlotTemplate::BuildCardSlot(slot);
    }
}

// Each side is 300 high, so the opponent fills 40 to 340 and the player -340 to -40. The gap of 80
// between them holds the 70 high "VS".
void BuildStartInfo(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 760});
    Side(window, "Enemy", 190, true);
    Label(window, "Text_Versus", "VS", 48, {0, 0}, {200, 70});
    Side(window, "User", -190, true);
    root.AddComponent<PopupPVPStartInfo>();
}

// There is no window frame here. The animator sits on the banner rather than on the root, and the
// text is the banner's child.
void BuildRound(GameObject& root) {
    PopupRoot(root);
    auto& banner = Box(root, "Animation", {0, 0}, {720, 200});
    Picture(banner, FRAME_COLOR);
    banner.AddComponent<engine::Animator>()->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"PopupPVPRound", {{"Appear", ROUND_SECONDS, false}}}));
    Label(banner, "Text_Round", "", 56, {0, 0}, {680, 120});
    root.AddComponent<PopupPVPRound>();
}

void BuildResult(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {680, 1040});
    // One object per outcome: the window links the same objects as its banners and its list.
    const char* banners[] = {"WIN", "LOSE", "DRAW"};
    // The enum value indexes the banner texts, so PVPResultType must keep the order win, lose,
    // draw, starting from 0. The banners all share one position and would cover each other if
    // shown together.
    for (PVPResultType type : PopupPVPResult::PVPResultTypeList::sEnumArray) {
        auto& banner = Box(window, "Type_" + std::string(engine::EnumName(type)), {0, 450}, {640, 90});
        Label(banner, "Text", banners[static_cast<int>(type)], 56, {0, 0}, {640, 90});
    }
    // The sides sit higher than on the start information, spanning 90 to 390 and -230 to 70. That
    // leaves room below for the points, the gold and the close button.
    Side(window, "Enemy", 240, false);
    Side(window, "User", -80, false);
    Label(window, "Text_PointLabel", "Points", 28, {-150, -280}, {200, 44});
    Label(window, "Text_GetPoint", "", 32, {-150, -325}, {200, 44});
    Label(window, "Text_GoldLabel", "Gold", 28, {150, -280}, {200, 44});
    Label(window, "Text_GetGold", "", 32, {150, -325}, {200, 44});
    PushButton(window, "Button_Close", "OK", {0, -440}, {260, 80}, CONFIRM_COLOR);
    root.AddComponent<PopupPVPResult>();
}
}  // namespace

// Ties each popup's TEMPLATE path to the function that builds it, so the path and the builder have
// to be changed together.
void RegisterPVPPopupTemplates() {
    engine::Resources::RegisterTemplate(PopupPVPStartInfo::TEMPLATE, BuildStartInfo);
    engine::Resources::RegisterTemplate(PopupPVPRound::TEMPLATE, BuildRound);
    engine::Resources::RegisterTemplate(PopupPVPResult::TEMPLATE, BuildResult);
}
