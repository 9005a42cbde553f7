/*
 * Builds the battle screen's object trees in code and registers each builder under a template
 * name, so that loading that name yields the finished tree. Small helpers make banners, bars and
 * toggles; larger builders combine them into the root panel, a unit's overlay, a floating text,
 * the canvas that holds both, and the board squares. The builders fix names, places and starting
 * visibility, and leave most texts empty. Object names and nesting work as a contract with the
 * components attached here, so renaming or moving a child needs a check of the code that uses it.
 */
#include "battle_screens/BattleScreenTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "battle/RangeTiles.h"
#include "battle/SelectTiles.h"
#include "battle_screens/BattleHud.h"
#include "battle_screens/BattleHudCanvas.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleTextDrawer.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/SpriteRenderer.h"
#include "framework/TemplateKit.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ProgressBar.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {
// The alpha of 0.85 lets a little of what lies behind a panel show through.
constexpr Color PANEL{0.12f, 0.13f, 0.18f, 0.85f};
constexpr Color BUTTON{0.3f, 0.33f, 0.42f, 1};
constexpr Color RED{0.85f, 0.2f, 0.2f, 1};
constexpr Color ELIXIR{0.6f, 0.25f, 0.75f, 1};
constexpr Color TALISMAN{0.95f, 0.8f, 0.3f, 1};

// Makes a controller with a single state that shares the controller's name and does not loop. The
// looping counterpart is the "Glow" state built in BuildBottomBar.
std::shared_ptr<const engine::AnimatorController> OneShot(const char* name, float length) {
    return std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{name, {{name, length, false}}});
}

// A banner or pulse: an object with its animation, hidden until played.
GameObject& Banner(GameObject& parent, const char* name, const char* text, Vector2 at, float length) {
    auto& banner = Box(parent, name, at, {560, 120});
    // The panel picture must not take touches, or a banner 560 wide would block whatever lies
    // under it while it plays.
    Picture(banner, PANEL)->raycastTarget = false;
    Label(banner, "Text", text, 44, {0, 0}, {560, 120});
    // Shown to play: its animation starts over each time the banner is shown.
    banner.AddComponent<engine::Animator>()->SetController(OneShot(name, length));
    // Hidden last, once the text and the animator are in place. Code that plays a banner only has
    // to activate the object.
    banner.SetActive(false);
    return banner;
}

// Makes a dark track with a coloured fill of the same size on top. The ProgressBar sits on the
// track but drives the fill's image, so the caller needs just the returned component or the
// track's name.
ProgressBar* Bar(GameObject& parent, const char* name, Vector2 at, Vector2 size, Color color) {
    auto& bar = Box(parent, name, at, size);
    Picture(bar, {0.1f, 0.1f, 0.1f, 1})->raycastTarget = false;
    auto& fill = Box(bar, "Fill", {0, 0}, size);
    auto* image = Picture(fill, color);
    image->raycastTarget = false;
    // The Filled type lets the picture be drawn in part, by its fill amount, without changing the
    // size of its rectangle.
    image->type = engine::Image::Type::Filled;
    auto* progress = bar.AddComponent<ProgressBar>();
    progress->mFillImage = engine::Ref<engine::Image>(image);
    return progress;
}

// Fixes the size of the screen's toggles at 200 by 60, so callers choose only the name, label and
// place.
engine::Toggle* Switch(GameObject& parent, const char* name, const char* label, Vector2 at) {
    return PopupTemplateParts::CheckToggle(parent, name, label, at, {200, 60});
}

// Builds the information panels for the kinds of battle. The stage, endless, reverse and versus
// panels share the spot (0, 570) and are left active, so this builder does not choose between
// them; whoever uses the template has to.
void BuildTopPanels(GameObject& root) {
    auto& stage = Box(root, "Obj_StageInfo", {0, 570}, {420, 110});
    // Panels and icons here turn raycastTarget off, so a touch on them goes through to what lies
    // beneath instead of stopping at decoration.
    Picture(stage, PANEL)->raycastTarget = false;
    Picture(Box(stage, "Image_Stage", {-170, 0}, {60, 60}), Color::White(), "Stage_Enable")->raycastTarget = false;
    Label(stage, "Text_Stage", "", 26, {40, 30}, {300, 40});
    Label(stage, "Text_Info", "", 20, {40, -5}, {300, 30});
    Label(stage, "Text_MonsterRemainCount", "", 30, {10, -35}, {80, 40});
    Label(stage, "Text_MonsterTotalCount", "", 26, {80, -35}, {80, 40});

    auto& endless = Box(root, "Obj_InfiniteWaveInfo", {0, 570}, {300, 90});
    Picture(endless, PANEL)->raycastTarget = false;
    Label(endless, "Text_Wave", "", 40, {0, 0}, {280, 80});

    auto& reverse = Box(root, "Obj_ReverseInfo", {0, 570}, {420, 110});
    Picture(reverse, PANEL)->raycastTarget = false;
    Picture(Box(reverse, "Image_Stage", {-170, 0}, {60, 60}), Color::White(), "Stage_BossEnable")->raycastTarget = false;
    Label(reverse, "Text_Reverse", "", 26, {40, 30}, {300, 40});
    Label(reverse, "Text_Time", "", 34, {40, -25}, {200, 44});
    auto& talismans = Box(root, "Obj_ReverseTailsmanInfo", {0, 470}, {420, 80});
    for (int i = 0; i < 3; ++i) {
        // The number at the end of the name ties each talisman to its goal text: index 0 stands at
        // x -120, 1 at 0 and 2 at 120. The effect component is what can turn the picture grey.
        auto& talisman = Box(talismans, "UIEffect_Talismans_" + std::to_string(i), {-120.0f + 120 * i, 10}, {50, 50});
        Picture(talisman, Color::White(), "Talisman_Enable")->raycastTarget = false;
        talisman.AddComponent<GrayScaleEffect>();
        Label(talismans, "Text_GoalCount_" + std::to_string(i), "", 20, {-120.0f + 120 * i, -28}, {60, 24});
    }
    Bar(talismans, "Progress_Reverse", {0, -52}, {360, 12}, TALISMAN);

    // The heart panel is the object two levels above the text.
    auto& heartPanel = Box(root, "HeartPanel", {-250, 470}, {180, 60});
    Picture(heartPanel, PANEL)->raycastTarget = false;
    auto& heart = Box(heartPanel, "Heart", {0, 0}, {180, 60});
    Picture(Box(heart, "Image_Heart", {-60, 0}, {40, 40}), Color::White(), "Currency_Heart")->raycastTarget = false;
    Label(heart, "Text_Heart", "", 28, {20, 0}, {110, 50});

    auto& pvp = Box(root, "Obj_PVPInfo", {0, 570}, {600, 110});
    Picture(pvp, PANEL)->raycastTarget = false;
    Label(pvp, "Text_PVPUserHeart", "", 28, {-220, 0}, {120, 50});
    Label(pvp, "Text_PVPWave", "", 28, {0, 20}, {260, 40});
    Label(pvp, "Text_EnemyHeart", "", 28, {220, 0}, {120, 50});
    auto& pvp2 = Box(root, "Obj_PVPInfo_2", {0, 490}, {300, 50});
    Label(pvp2, "Text_PVPMonsterRemainCount", "", 26, {-30, 0}, {80, 40});
    Label(pvp2, "Text_PVPMonsterTotalCount", "", 24, {40, 0}, {80, 40});
    // The second versus panel starts hidden, unlike the first.
    pvp2.SetActive(false);
}

void BuildControls(GameObject& root) {
    PushButton(root, "Button_Pause", "II", {310, 590}, {80, 80}, BUTTON);
    // The button's own label is empty because its face is the child picture "Image_Quickly". That
    // picture ignores touches, so they reach the button beneath it.
    auto* quickly = PushButton(root, "Button_Quickly", "", {310, 490}, {80, 80}, BUTTON);
    Picture(Box(quickly->gameObject(), "Image_Quickly", {0, 0}, {60, 60}), {1, 1, 1, 1})->raycastTarget = false;
    // The button sits inside a holder without a picture, so hiding the holder hides the whole
    // offer. "Obj_ForceClear" below is built the same way.
    auto& trial = Box(root, "Obj_Trial_X3Speed", {310, 390}, {80, 80});
    PushButton(trial, "Button_Trial_X3Speed", "x3", {0, 0}, {80, 80}, ELIXIR);
    Switch(root, "Toggle_AutoLocation", "Auto", {-250, 390});
    auto& force = Box(root, "Obj_ForceClear", {-300, 300}, {100, 60});
    PushButton(force, "Button_ForceClear", "Clear", {0, 0}, {100, 60}, RED);
    Switch(root, "Toggle_InvincibleShaman", "God", {-250, 230});
    auto& helper = Box(root, "Obj_MoveHelper", {0, -100}, {200, 80});
    Picture(helper, {1, 1, 1, 0.5f})->raycastTarget = false;
    // Starts hidden; the template only prepares it at half opacity.
    helper.SetActive(false);
    auto& arrow = Box(root, "Transform_CreateArrow", {0, 0}, {40, 60});
    Picture(arrow, {1, 0.9f, 0.2f, 1})->raycastTarget = false;
    // Both anchors sit at the parent's lower left corner, so the arrow's position counts from that
    // corner and not from the centre.
    arrow.GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    arrow.GetComponent<engine::RectTransform>()->anchorMax = {0, 0};
    // The three banners share one place and would cover each other if shown together.
    Banner(root, "Anim_BattleStart", "BATTLE START", {0, 100}, 1.5f);
    Banner(root, "Anim_ShowBoss", "BOSS", {0, 100}, 1.5f);
    Banner(root, "Anim_SpeedUp", "SPEED UP", {0, 100}, 1.2f);
    // The pulse has no picture of its own, just an animator, and lies at the same spot as the
    // stage panel.
    auto& pulse = Box(root, "Anim_MonsterCount", {0, 570}, {10, 10});
    auto* anim = pulse.AddComponent<engine::Animator>();
    anim->SetController(OneShot("Anim_MonsterCount", 0.3f));
    // The object stays active, so the animator is switched off instead; otherwise the pulse would
    // run as soon as the panel appears.
    anim->SetEnabled(false);
}

// Builds the hand, the elixir bar and the right column. The column holds both the class upgrade
// buttons and the count panel in the same area, and both are left active here.
void BuildBottomBar(GameObject& root) {
    // The centre lies half the bar's height above -640, so the lower edge stays at -640 when
    // BOTTOM_BAR_HEIGHT changes.
    auto& bar = Box(root, "BottomController", {0, -640 + BattleRootPanel::BOTTOM_BAR_HEIGHT / 2},
                    {720, BattleRootPanel::BOTTOM_BAR_HEIGHT});
    // The bar is a canvas nested in the root panel, so it has its own raycaster for its buttons.
    // With overrideSorting off it keeps its place in the parent's drawing order.
    bar.AddComponent<engine::Canvas>()->overrideSorting = false;
    bar.AddComponent<engine::CanvasGroup>();
    bar.AddComponent<engine::GraphicRaycaster>();
    Picture(bar, PANEL)->raycastTarget = false;
    // The hand on the left, the summon count (or, in reverse-type battles, the class upgrades) in
    // the right column, the elixir along the bottom.
    for (int i = 0; i < BattleRootBottomController::HAND_SIZE; ++i) {
        auto slot = GameObject::Create("CardSlot_" + std::to_string(i), &bar);
        CardSlotTemplate::BuildCardSlot(*slot);
        // Slots stand 120 apart from x -296: -296, -176, -56 and so on. A larger HAND_SIZE extends
        // the row to the right, towards the column at x 305.
        slot->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-296.0f + 120 * i, 18});
    }
    Bar(bar, "Progress_Elixir", {-40, -82}, {480, 22}, ELIXIR);
    Label(bar, "Text_Elixir", "", 28, {-320, -82}, {50, 36});
    auto& max = Box(bar, "Obj_ElixirMax", {232, -82}, {60, 30});
    Label(max, "Text", "MAX", 20, {0, 0}, {60, 30});
    // The "MAX" mark starts hidden.
    max.SetActive(false);
    auto& full = Box(bar, "Anim_SoulFullEffect", {-40, -82}, {480, 22});
    auto* anim = full.AddComponent<engine::Animator>();
    anim->SetController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"SoulFull", {{"Glow", 1, true}}}));
    // The glow loops, so it would run without end if its animator started enabled.
    anim->SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // The centres fall at y 70, 12 and -46. With a height of 52 and a step of 58, 6 units stay
        // free between neighbours.
        auto* button = PushButton(bar, "Button_Upgrade_" + std::to_string(i), "", {305, 70.0f - 58 * i}, {100, 52}, BUTTON);
        // The price gets a separate label with a numbered name, as the button's own label is left
        // empty.
        Label(button->gameObject(), "Text_UpgradeElixir_" + std::to_string(i), "", 22, {0, 0}, {100, 52});
    }
    // The count panel is the object two levels above the count text.
    auto& countPanel = Box(bar, "CreateCountPanel", {305, 18}, {110, 170});
    auto& count = Box(countPanel, "CreateCount", {0, 55}, {110, 50});
    Label(count, "Text_CreateCount", "", 28, {0, 0}, {110, 50});
    PushButton(countPanel, "Button_CreateTiles", "Build", {0, 0}, {100, 48}, BUTTON);
    PushButton(countPanel, "Button_RecallTiles", "Undo", {0, -55}, {100, 48}, BUTTON);
    // Attached after the children, so the slots, bars and buttons exist by the time the controller
    // is added. BuildRootPanel follows the same order.
    bar.AddComponent<BattleRootBottomController>();
}

void BuildRootPanel(GameObject& root) {
    // Order 2 puts this screen above the overlay canvas, which uses 1.
    ScreenRoot(root, 2);
    BuildTopPanels(root);
    BuildControls(root);
    BuildBottomBar(root);
    auto* panel = root.AddComponent<BattleRootPanel>();
    // The shake is not attached to an animator here; the panel keeps the controller for its own
    // use.
    panel->mAnimatorController_HitAnim = OneShot("HitShake", 0.3f);
}

void BuildHud(GameObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    // Anchored to a single corner point, so the overlay keeps its size of 120 by 60 whatever the
    // parent's size, and its position counts from the lower left.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {120, 60};
    auto& bar = Box(root, "Obj_HpBar", {0, 0}, {90, 12});
    Picture(bar, {0.1f, 0.1f, 0.1f, 0.8f})->raycastTarget = false;
    auto& mask = Box(bar, "Image_HpMask", {0, 0}, {86, 8});
    // The mask picture is fully transparent. Mask and fill are both of the Filled type, so each
    // can be cut by its own fill amount.
    auto* maskImage = Picture(mask, {1, 1, 1, 0});
    maskImage->type = engine::Image::Type::Filled;
    maskImage->raycastTarget = false;
    auto* fill = Picture(Box(mask, "Image_HpFill", {0, 0}, {86, 8}), {1, 1, 1, 1});
    fill->type = engine::Image::Type::Filled;
    fill->raycastTarget = false;
    auto& arrow = Box(root, "Obj_Arrow", {0, 70}, {30, 40});
    Picture(arrow, {1, 0.9f, 0.2f, 1})->raycastTarget = false;
    auto& recall = Box(root, "Obj_Recall", {-55, 40}, {60, 60});
    PushButton(recall, "Button_Recall", "X", {0, 0}, {60, 60}, RED);
    for (int i = 0; i < 3; ++i) {
        // The three buttons lie on the same spot and all start active, so code using the overlay
        // must settle which one shows.
        auto* button = PushButton(root, "Button_Upgrade_" + std::to_string(i), "", {55, 40}, {60, 60}, ELIXIR);
        // The text starts at "1", the price of an animal's first upgrade.
        Label(button->gameObject(), "Text_UpgradeElixir_" + std::to_string(i), "1", 22, {0, 0}, {60, 60});
    }
    Label(root, "Text_Infos", "", 20, {0, -25}, {200, 30});
    root.AddComponent<BattleHud>();
}

void BuildText(GameObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {160, 50};
    Label(root, "Text", "", 34, {0, 0}, {160, 50});
    auto& icon = Box(root, "Image_Icon", {-60, 0}, {30, 30});
    Picture(icon, {1, 1, 1, 1})->raycastTarget = false;
    // A text starts without its icon, which has to be switched on when wanted.
    icon.SetActive(false);
    root.AddComponent<BattleText>();
}

// The overlay canvas over the board and beneath the root panel: the interface camera, the overlays
// and the two text layers.
void BuildHudCanvas(GameObject& root) {
    ScreenRoot(root, 1);
    // ScreenRoot must already have given the root a CanvasGroup, since the pointer is used
    // unchecked. The overlays' recall and upgrade buttons depend on this flag to receive touches.
    root.GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    auto camera = GameObject::Create("UI Camera", &root);
    camera->AddComponent<engine::Camera>()->depth = 10;
    auto& layer = Fill(root, "BattleHudCanvas");
    auto& huds = Fill(layer, "Huds");
    auto& damage = Fill(layer, "DamageText");
    auto& effect = Fill(layer, "EffectText");
    auto* damageDrawer = damage.AddComponent<BattleTextDrawer>();
    auto* effectDrawer = effect.AddComponent<BattleTextDrawer>();
    // The TEXT and HUD templates must be registered before this builder runs. Both drawers share
    // the one loaded text template.
    damageDrawer->mRefText = engine::Resources::Load(BattleScreenTemplates::TEXT);
    effectDrawer->mRefText = damageDrawer->mRefText;
    auto* canvas = layer.AddComponent<BattleHudCanvas>();
    canvas->mRefHud = engine::Resources::Load(BattleScreenTemplates::HUD);
    // The overlays get a parent apart from the two text layers, so clearing or moving one group
    // leaves the others alone.
    canvas->mHudParent = engine::Ref<GameObject>(&huds);
    canvas->mDamageDrawer = engine::Ref<BattleTextDrawer>(damageDrawer);
    canvas->mEffectDrawer = engine::Ref<BattleTextDrawer>(effectDrawer);
}

// SelectTiles builds its own parts, so its look is changed there and not here.
void BuildSelectTile(GameObject& root) { SelectTiles::AddParts(root); }

// Builds one range square: a faint fill with four edge lines, which RangeTiles reaches by
// direction through mLines.
void BuildRangeTile(GameObject& root) {
    auto* tile = root.AddComponent<RangeTiles>();
    const std::pair<RangeTileDirection, Vector2> sides[] = {{RangeTileDirection::Top, {0, 0.15f}},
                                                            {RangeTileDirection::Bottom, {0, -0.15f}},
                                                            {RangeTileDirection::Right, {0.15f, 0}},
                                                            {RangeTileDirection::Left, {-0.15f, 0}}};
    auto* fill = root.AddComponent<engine::SpriteRenderer>();
    fill->size = {SelectTiles::kSideAtScale1, SelectTiles::kSideAtScale1};
    fill->color = {1, 1, 1, 0.25f};
    // The fill sorts at 5 and the lines at 6, so an edge is drawn over the fill.
    fill->sortingOrder = 5;
    for (auto [side, at] : sides) {
        auto line = GameObject::Create("Line_" + std::string(engine::EnumName(side)), &root);
        line->transform().localPosition = {at.x, at.y, 0};
        auto* sprite = line->AddComponent<engine::SpriteRenderer>();
        // Only the left and right sides have an x offset, so this picks the upright lines: 0.01
        // wide and a full side tall. Top and bottom swap the two measures.
        bool vertical = at.x != 0;
        sprite->size = vertical ? Vector2{0.01f, SelectTiles::kSideAtScale1} : Vector2{SelectTiles::kSideAtScale1, 0.01f};
        sprite->color = {1, 1, 1, 1};
        sprite->sortingOrder = 6;
        // Edges start hidden one by one, so a square can show just the sides it needs, such as
        // those on the border of a range.
        line->SetActive(false);
        tile->mLines[side] = engine::Ref<GameObject>(line.get());
    }
}

}  // namespace

namespace BattleScreenTemplates {

// Has to run before BattleScreenScene::Build, which loads the canvas and the root panel by these
// names. A new template needs its builder added here.
void Register() {
    engine::Resources::RegisterTemplate(TEXT, BuildText);
    engine::Resources::RegisterTemplate(HUD, BuildHud);
    engine::Resources::RegisterTemplate(HUD_CANVAS, BuildHudCanvas);
    engine::Resources::RegisterTemplate(BattleRootPanel::TEMPLATE, BuildRootPanel);
    engine::Resources::RegisterTemplate(BattleRootPanel::SELECT_TILES_TEMPLATE, BuildSelectTile);
    engine::Resources::RegisterTemplate(BattleRootPanel::RANGE_TILES_TEMPLATE, BuildRangeTile);
}

}  // namespace BattleScreenTemplates
