/*
 * Builds the pause, continue and battle upgrade popups as object trees in code and registers each
 * builder under its popup's template name. Every builder goes the same way: root, sound, window,
 * named controls, and the popup's own component last, when the controls it belongs with are in
 * place.
 */
#include "battle_screens/BattlePopupTemplates.h"

#include "backend/PopupTemplateParts.h"
#include "battle_screens/PopupChangeBattleUpgrade.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/PopupPause.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "framework/WindowSound.h"

using namespace TemplateKit;
using namespace PopupTemplateParts;
using engine::GameObject;

namespace {

// Title ids: 20001 notice; the pause's labels are plain words of the template.
void BuildPause(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 720});
    Label(window, "Text_Title", "PAUSE", 40, {0, 300}, {540, 60});
    // Rows 70 high, set 90 apart, leave gaps of 20; the buttons below, 80 high and 95 apart, leave
    // 15.
    CheckToggle(window, "Toggle_BGM", "Music", {0, 190}, {440, 70});
    CheckToggle(window, "Toggle_SFX", "Sound", {0, 100}, {440, 70});
    CheckToggle(window, "Toggle_CardSort", "Sort cards", {0, 10}, {440, 70});
    PushButton(window, "Button_Continue", "Continue", {0, -100}, {360, 80}, CONFIRM_COLOR);
    // The button sits at {0, 0} inside its own box, so hiding or moving Obj_Retry takes it along.
    auto& retry = Box(window, "Obj_Retry", {0, -195}, {360, 80});
    PushButton(retry, "Button_Retry", "Retry", {0, 0}, {360, 80}, PLAIN_COLOR);
    PushButton(window, "Button_Exit", "Quit", {0, -290}, {360, 80}, PLAIN_COLOR);
    root.AddComponent<PopupPause>();
}

void BuildContinueGame(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 520});
    Label(window, "Text_Title", "CONTINUE?", 40, {0, 200}, {540, 60});
    // The button's own caption is empty; its text lives in the child Text_Gem. Centred at -140 and
    // 140 with a width of 240, this button and the next leave 40 between them.
    auto* gem = PushButton(window, "Button_Gem", "", {-140, -20}, {240, 110}, CONFIRM_COLOR);
    Label(gem->gameObject(), "Text_Gem", "", 34, {0, 0}, {220, 90});
    PushButton(window, "Button_Ads", "Video", {140, -20}, {240, 110}, PLAIN_COLOR);
    PushButton(window, "Button_Close", "No thanks", {0, -190}, {300, 80}, PLAIN_COLOR);
    root.AddComponent<PopupContinueGame>();
}

void BuildChangeBattleUpgrade(GameObject& root) {
    PopupRoot(root);
    root.AddComponent<WindowSound>();
    auto& window = Window(root, {0, 0}, {600, 480});
    Label(window, "Text_Title", "BATTLE UPGRADES", 36, {0, 170}, {540, 60});
    Label(window, "Text_Desc", "Raise a unit's level during battle from its upgrade button.", 26, {0, 30},
          {540, 160});
    PushButton(window, "Button_Close", "OK", {0, -170}, {240, 80}, CONFIRM_COLOR);
    root.AddComponent<PopupChangeBattleUpgrade>();
}

}  // namespace

// Has to run before any of these popups is requested by template name. The last three calls pass
// on to further registrations, so callers need only this one.
void RegisterBattlePopupTemplates() {
    engine::Resources::RegisterTemplate(PopupPause::TEMPLATE, BuildPause);
    engine::Resources::RegisterTemplate(PopupContinueGame::TEMPLATE, BuildContinueGame);
    engine::Resources::RegisterTemplate(PopupChangeBattleUpgrade::TEMPLATE, BuildChangeBattleUpgrade);
    RegisterPVPPopupTemplates();
    RegisterResultPopupTemplates();
    RegisterBattleTutorialTemplate();
}
