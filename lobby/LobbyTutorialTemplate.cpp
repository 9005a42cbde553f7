// The lobby layer's template ("Prefab/Tutorial/LobbyTutorial"): copies of the lobby's controls,
// each laid over the real one whenever that is on screen (lobby/TutorialTarget.h), named after the
// layer's fields and bound to its presses; the frames no step shows are kept, hidden.
#include <string>

#include "backend/PopupTemplateParts.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Resources.h"
#include "framework/GameDef.h"
#include "framework/TemplateKit.h"
#include "framework/TemplateBinding.h"
#include "lobby/LobbyTutorial.h"
#include "widgets/TutorialTarget.h"

using namespace TemplateKit;
using engine::GameObject;
using engine::Vector2;
using L = LobbyTutorial;

namespace {

constexpr engine::Color ORANGE{0.9f, 0.5f, 0.15f, 1};
constexpr engine::Color TEAL{0.2f, 0.6f, 0.6f, 1};
constexpr engine::Color BLUE{0.25f, 0.45f, 0.85f, 1};
constexpr engine::Color GREY{0.4f, 0.4f, 0.45f, 1};
constexpr engine::Color GOLDEN{0.85f, 0.66f, 0.2f, 1};
constexpr engine::Color FRAME{0.95f, 0.85f, 0.35f, 1};

// The copy is laid over the control it stands for whenever that is on screen.
void Over(GameObject& copy, const std::string& original) {
    auto* target = copy.AddComponent<TutorialTarget>();
    target->target = original;
    target->follow = true;
}

// A copy with a label; pressable when `onClick` is given.
GameObject& Copy(GameObject& parent, const std::string& name, const std::string& label, Vector2 at, Vector2 size,
                 engine::Color color, L* layer = nullptr, void (L::*onClick)() = nullptr) {
    auto& copy = Box(parent, name, at, size);
    auto* face = Picture(copy, color);
    Label(copy, "Text", label, 24, {0, 0}, size);
    if (onClick) BindClick(copy.AddComponent<engine::Button>(), layer, onClick);
    else face->raycastTarget = false;
    return copy;
}

constexpr int DECK_SIZE = 5;
constexpr int LIST_COPIES = 8;

// A card copy (the card slot's template) named after its field; it takes no press of its own.
CardSlot* Card(GameObject& parent, const std::string& name, Vector2 at) {
    auto& copy = Box(parent, name, at, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    return CardSlotTemplate::BuildCardSlot(copy);
}

// A row of the stat panel: its label and the value text named `value`.
void StatRow(GameObject& panel, const std::string& label, const std::string& value, float y) {
    Label(panel, "Label_" + value, label, 22, {-150, y}, {240, 36}, engine::Text::Alignment::MiddleLeft);
    Label(panel, value, "", 22, {110, y}, {200, 36}, engine::Text::Alignment::MiddleRight);
}

// An attacker's or a helper's panel: range, the amount with its increase below, targets, speed.
struct FighterRows {
    const char *range, *targets, *delay;
};
GameObject& FighterPanel(GameObject& root, const std::string& name, const std::string& amountLabel,
                         const std::string& amount, const std::string& increase, FighterRows rows) {
    auto& panel = Box(root, name, {120, 300}, {420, 220});
    Picture(panel, PopupTemplateParts::PANEL_COLOR);
    StatRow(panel, "Range", rows.range, 90);
    StatRow(panel, amountLabel, amount, 55);
    Label(panel, increase, "", 22, {110, 25}, {200, 30}, engine::Text::Alignment::MiddleRight);
    StatRow(panel, "Targets", rows.targets, -10);
    StatRow(panel, "Speed", rows.delay, -45);
    return panel;
}

void BuildStatPanel(GameObject& root) {
    auto& tanker = Box(root, "TankerStatInfo", {120, 300}, {420, 220});
    Picture(tanker, PopupTemplateParts::PANEL_COLOR);
    StatRow(tanker, "HP", "Text_Hp", 60);
    Label(tanker, "Text_IncreaseHp", "", 22, {110, 20}, {200, 36}, engine::Text::Alignment::MiddleRight);

    auto& attacker = FighterPanel(root, "AttackerStatInfo", "Damage", "Text_AttackDamage", "Text_IncreaseAttackDamage",
                                  {"Text_AttackRange", "Text_AttackTarget", "Text_AttackDelay"});
    StatRow(attacker, "Splash", "Text_SplashType", -80);
    FighterPanel(root, "HelperStatInfo", "Heal", "Text_HealDamage", "Text_IncreaseHealDamage",
                 {"Text_AttackRange", "Text_HealTarget", "Text_HealDelay"});

    auto& skill = Box(root, "Obj_AnimalSkill", {0, 60}, {640, 220});
    Picture(skill, PopupTemplateParts::PANEL_COLOR);
    Picture(Box(skill, "Image_AnimalSkillSlot", {-250, 40}, {90, 90}), GREY)->raycastTarget = false;
    Label(skill, "Text_AnimalSkillName", "", 24, {40, 80}, {480, 36}, engine::Text::Alignment::MiddleLeft);
    Label(skill, "Text_AnimalSkillDesc", "", 20, {40, 30}, {480, 60}, engine::Text::Alignment::MiddleLeft);
    const char* groups[][3] = {{"Group_Damage", "Value", "Text_AnimalSkillDamage"},
                               {"Group_Percent", "Value", "Text_AnimalSkillPercent"},
                               {"Group_Duration", "Duration", "Text_AnimalSkillDuration"},
                               {"Group_ActuationCount", "Every", "Text_AnimalSkillActuationCount"}};
    for (int i = 0; i < 4; ++i) {
        // The damage and percent groups share a place: one of them is shown.
        float x = i < 2 ? -200.0f : -200.0f + 200.0f * static_cast<float>(i - 1);
        auto& group = Box(skill, groups[i][0], {x + 100, -60}, {200, 40});
        Label(group, "Label", groups[i][1], 20, {-50, 0}, {100, 36});
        Label(group, groups[i][2], "", 20, {50, 0}, {100, 36});
    }
}

void BuildLobbyTutorial(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* layer = root.AddComponent<LobbyTutorial>();

    // The main page's entrances and the bottom bar's card-page button.
    Over(Copy(root, "Obj_StageButton", "Battle", {0, -430}, {200, 130}, ORANGE, layer, &L::OnClickStageButton),
         "MainLobbyDialog/Button_BattleStart");
    Over(Copy(root, "Obj_ReverseOnButton", "Reverse", {-230, -430}, {180, 110}, TEAL, layer, &L::OnClickReverseButton),
         "MainLobbyDialog/Button_Reverse");
    Over(Copy(root, "Obj_ReverseOffButton", "Locked", {-230, -430}, {180, 110}, GREY), "MainLobbyDialog/Button_Reverse");
    Over(Copy(root, "Obj_PVPButton", "Versus", {230, -430}, {180, 110}, BLUE), "MainLobbyDialog/Button_PVP");
    Over(Copy(root, "Obj_CardSettingButton", "Cards", {-144, -590}, {136, 92}, {0.2f, 0.6f, 0.75f, 1}, layer,
              &L::OnClickCardSetting),
         "BottomBar/Button_CardSetting");

    // The card page: the deck row, the card list laid over the page's list, the card to touch.
    for (int i = 0; i < DECK_SIZE; ++i) {
        auto* copy = Card(root, "CardSettingDeckCards_" + std::to_string(i), {-260.0f + 130.0f * static_cast<float>(i), 330});
        Over(copy->gameObject(), "BattleDeck/CardSlot_" + std::to_string(i));
    }
    auto& list = Box(root, "Rect_TouchCardContent", {0, -150}, {640, 520});
    for (int i = 0; i < LIST_COPIES; ++i)
        Card(list, "CardSettingListCards_" + std::to_string(i),
             {-225.0f + 150.0f * static_cast<float>(i % 4), 160.0f - 180.0f * static_cast<float>(i / 4)});
    auto& touch = Box(list, "TouchCardHolder", {-225, 160}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    BindClick(Card(touch, "TouchCard", {0, 0})->gameObject().GetComponent<engine::Button>(), layer, &L::OnClickTouchCard);
    // The card put into the deck (step 31), shown with its frame two levels up.
    auto& setup = Box(root, "SetupCardHolder", {0, 330}, {720, 200});
    Card(Box(setup, "Frame", {-260, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT}), "SetupCard", {0, 0});

    // The card popup: the card explained and its stats, the sort, upgrade and use copies.
    Card(Box(root, "UpgradeCardHolder", {-200, 330}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT}), "UpgradeCard",
         {0, 0});
    BuildStatPanel(root);
    Copy(root, "Obj_CardInfoMessage", "", {0, 200}, {600, 160}, PopupTemplateParts::PANEL_COLOR);
    Copy(root, "Obj_CardSettingTab", "Info", {0, 360}, {180, 70}, GOLDEN, layer, &L::OnClickMessage);
    Copy(root, "Rect_UpgradeSortButton", "Sort", {-220, 300}, {140, 64}, GOLDEN);
    Over(Copy(root, "Obj_UpgradeButton", "Upgrade", {160, -500}, {260, 90}, GOLDEN), "PopupUpgradeAndInfo/Obj_UpgradeButton");
    Over(Copy(root, "Obj_UseButton", "Use", {-160, -500}, {260, 90}, GOLDEN, layer, &L::OnClickUseButton),
         "PopupUpgradeAndInfo/Obj_UseButton");

    // The profile.
    Over(Copy(root, "Obj_ShamanButton", "", {-300, 580}, {90, 90}, FRAME, layer, &L::OnClickShaman),
         "Obj_Profile/Image_CharacterSkin");
    Over(Copy(root, "Obj_ProfileUpgradeTab", "Upgrade", {-150, 440}, {200, 70}, GOLDEN), "PopupUserProfile/Tab_Upgrade");
    Over(Copy(root, "Obj_ProfileSkinTab", "Skin", {150, 440}, {200, 70}, GOLDEN), "PopupUserProfile/Tab_Skin");
    for (int i = 0; i < 4; ++i)
        Copy(root, "Obj_ShamanUpgradeStats_" + std::to_string(i), "", {-225.0f + 150.0f * static_cast<float>(i), 100},
             {140, 120}, PopupTemplateParts::PANEL_COLOR);
    Copy(root, "Obj_ShamanUpgradeGemButton", "Upgrade", {150, -300}, {220, 90}, GOLDEN, layer, &L::OnClickGemUpgrade);
    auto& before = Copy(root, "Obj_UpgradeBeforeInfo", "", {0, 0}, {600, 300}, PopupTemplateParts::PANEL_COLOR);
    BindClick(PushButton(before, "Button_Upgrade", "Upgrade", {0, -100}, {220, 80}, GOLDEN), layer, &L::OnClickUpgrade);
    Copy(root, "Obj_ShamanUpgradeAfterInfo", "", {0, 0}, {600, 300}, PopupTemplateParts::PANEL_COLOR);

    // The chapter selection's Normal tab.
    Over(Copy(root, "Obj_StageNormalButton", "Normal", {0, 240}, {200, 76}, TEAL, layer, &L::OnClickStageNormalButton),
         "TabGroup_Level/Tab_Normal");
}

}  // namespace

void RegisterLobbyTutorialTemplate() {
    engine::Resources::RegisterTemplate(GameDef::StringDef::LOBBY_TUTORIAL, BuildLobbyTutorial);
}
