// The battle layer's template ("Prefab/Tutorial/BattleTutorial"): five card copies over the hand,
// the ground highlights over the board's tutorial places (touchable), the frames around the
// counters, the speed button, the settings, the elixir bar, the upgrade buttons, the shaman and
// its hit points, and the anchor the summons and the skill are placed at. The card copies, the
// ground highlights and the elixir frame follow what they stand for (widgets/TutorialTarget.h).
#include <iterator>
#include <string>

#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleTutorial.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Button.h"
#include "engine/Resources.h"
#include "framework/GameDef.h"
#include "framework/TemplateKit.h"
#include "widgets/TutorialTarget.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {
constexpr Color FRAME{0.95f, 0.85f, 0.35f, 0.45f};
constexpr const char* kHandCards[] = {"BottomController/CardSlot_0", "BottomController/CardSlot_1",
                                      "BottomController/CardSlot_2", "BottomController/CardSlot_3",
                                      "BottomController/CardSlot_4"};
static_assert(std::size(kHandCards) == BattleTutorial::CARD_COUNT);

// The highlight or copy follows what it stands for: a hand card, a counter, a place on the board.
void Over(GameObject& object, const char* original, bool coverSize) {
    auto* target = object.AddComponent<TutorialTarget>();
    target->target = original;
    target->coverSize = coverSize;
    target->follow = true;
}

GameObject& Highlight(GameObject& root, const std::string& name, Vector2 at, Vector2 size, bool touchable) {
    auto& object = Box(root, name, at, size);
    auto* face = Picture(object, FRAME);
    if (touchable) object.AddComponent<engine::Button>();
    else face->raycastTarget = false;
    return object;
}

// A clear touch area over a highlight.
void Touch(GameObject& parent, const std::string& name, Vector2 size) {
    auto& object = Box(parent, name, {0, 0}, size);
    Picture(object, Color{0, 0, 0, 0});
    object.AddComponent<engine::Button>();
}

void BuildBattleTutorial(GameObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    const float width = CardSlotTemplate::WIDTH, gap = 14;
    for (int i = 0; i < BattleTutorial::CARD_COUNT; ++i) {
        auto& card = Box(root, "Cards_" + std::to_string(i), {(i - 2) * (width + gap), -560},
                         {width, CardSlotTemplate::HEIGHT});
        CardSlotTemplate::BuildCardSlot(card);
        card.AddComponent<engine::Button>();
        Over(card, kHandCards[i], true);
    }
    // The board's tutorial cells (battle/TutorialPlaces.h), where the board's places show them.
    Over(Highlight(root, "Obj_CreateAttacker", {0, 40}, {110, 110}, true), "TutorialPos/CreateAttacker", false);
    Over(Highlight(root, "Obj_CreateTanker", {0, 260}, {110, 110}, true), "TutorialPos/CreateTanker", false);
    Over(Highlight(root, "Obj_CreateHelper", {0, 150}, {110, 110}, true), "TutorialPos/CreateHelper", false);
    Over(Highlight(root, "Obj_UseGroundSkill", {110, 260}, {110, 110}, true), "TutorialPos/UseGroundSkillCard", false);
    Over(Highlight(root, "Obj_SkillRange", {110, 260}, {330, 330}, true), "TutorialPos/UseGroundSkillCard", false);
    Highlight(root, "Obj_CreateTile", {0, 0}, {600, 500}, false);
    Highlight(root, "Obj_MonsterCount", {-250, 560}, {200, 70}, false);
    auto& speed = Highlight(root, "Obj_DoubleSpeed", {290, 560}, {110, 80}, false);
    Touch(speed, "Button_QuicklyMode", {110, 80});
    Highlight(root, "Obj_Settings", {300, 620}, {80, 80}, false);
    Over(Highlight(root, "Obj_Elixir", {0, -440}, {640, 50}, false), "BottomController/Progress_Elixir", false);
    for (int i = 0; i < BattleTutorial::UPGRADE_COUNT; ++i)
        Highlight(root, "Obj_Upgrades_" + std::to_string(i), {(i - 1) * 200.0f, -380}, {180, 60}, false);
    Highlight(root, "Obj_Shaman", {0, -300}, {140, 140}, false);
    Highlight(root, "Obj_Heart", {0, -220}, {200, 40}, false);
    auto& upgrade = Highlight(root, "Obj_SummonBattleUpgradeInfos", {0, -100}, {420, 120}, false);
    Touch(upgrade, "Button_Upgrade", {420, 120});
    // The anchor lives in the board's world: its position is a cell.
    GameObject::Create("Transform", &root);
    root.AddComponent<BattleTutorial>();
}
}  // namespace

void RegisterBattleTutorialTemplate() {
    engine::Resources::RegisterTemplate(GameDef::StringDef::BATTLE_TUTORIAL, BuildBattleTutorial);
}
