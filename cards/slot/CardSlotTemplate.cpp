/*
 * Builds the card slot's object tree in code: the root with its picture, button and animator, the
 * face with the controls of the different uses, and beside the face the frame, highlight and
 * cool-down overlay. The object names matter, because CardSlot::Awake finds its controls by them,
 * and a renamed object would leave its Ref empty. Register ties the build to PATH for the resource
 * system, while screens may call BuildCardSlot directly.
 */
#include "cards/slot/CardSlotTemplate.h"

#include <memory>

#include "engine/Resources.h"
#include "framework/TemplateKit.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;

namespace CardSlotTemplate {

namespace {
constexpr Color FRAME{0.35f, 0.3f, 0.25f, 1};
constexpr Color ART{0.55f, 0.6f, 0.7f, 1};
constexpr Color ELIXIR{0.6f, 0.25f, 0.75f, 1};
constexpr Color BAR{0.2f, 0.2f, 0.2f, 1};
constexpr Color FILL{0.3f, 0.75f, 0.35f, 1};
constexpr Color SELECTED{1, 0.85f, 0.2f, 0.6f};
constexpr Color DIM{0, 0, 0, 0.55f};

std::shared_ptr<const engine::AnimatorController> FlashController() {
    static auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"CardSlotFlash", {{"Flash", 0.3f, false}}});
    return controller;
}

// A picture that takes pointer hits would cover the root's, so the parts on top give them up and a
// click on the card reaches the root's button.
engine::Image* Quiet(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}
}  // namespace

CardSlot* BuildCardSlot(GameObject& root) {
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (!rect) rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {WIDTH, HEIGHT};
    Picture(root, Color{0.15f, 0.15f, 0.18f, 1});
    root.AddComponent<engine::Button>();
    root.AddComponent<engine::Animator>()->SetController(FlashController());

    // The grade frame stays when the face is hidden: an empty slot shows the empty frame.
    auto& bg = Box(root, "Image_BG", {0, 0}, {WIDTH, HEIGHT});
    Quiet(Picture(bg, FRAME));
    bg.AddComponent<GrayScaleEffect>();
    auto& face = Box(root, "Obj_Root", {0, 0}, {WIDTH, HEIGHT});
    auto& icon = Box(face, "Image_Icon", {0, 10}, {100, 100});
    Quiet(Picture(icon, ART));
    icon.AddComponent<GrayScaleEffect>();
    auto& elixir = Box(face, "Elixir", {-42, 62}, {34, 34});
    Quiet(Picture(elixir, ELIXIR));
    Label(elixir, "Text_NeedPoint", "", 22, {0, 0}, {34, 34});
    Quiet(Picture(Box(face, "Image_ClassType", {42, 62}, {30, 30}), Color{0.9f, 0.9f, 0.9f, 1}));
    Label(face, "Text_Level", "", 18, {-40, -42}, {40, 24});
    Label(face, "Text_AttackRange", "", 16, {0, -42}, {110, 22});
    auto& bar = Box(face, "Progress_CardPiece", {0, -66}, {110, 20});
    Quiet(Picture(bar, BAR));
    auto& fill = Box(bar, "Fill", {0, 0}, {110, 20});
    auto* fillImage = Quiet(Picture(fill, FILL));
    // Without the Filled type the fill amount would not cut the picture, and the bar would look
    // full at any piece count.
    fillImage->type = engine::Image::Type::Filled;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fillImage);
    auto& shine = Box(bar, "ShinyProgress", {0, 0}, {110, 20});
    Quiet(Picture(shine, Color{1, 1, 1, 0.35f}));
    shine.AddComponent<ShinyEffect>();
    Label(bar, "Text_CardPieceCount", "", 16, {0, 0}, {110, 20});
    // The daily summon switches this label's parent off for a bought card; placed straight under
    // the face, it would take the whole face with it.
    auto& countBox = Box(face, "GetCountBox", {30, -42}, {50, 24});
    Label(countBox, "Text_GetCount", "", 18, {0, 0}, {50, 24});
    Label(face, "Text_Price", "", 18, {0, -88}, {110, 24});
    Label(face, "Text_Desc", "", 14, {0, 100}, {200, 40});
    Label(face, "Text_Grade", "", 16, {0, 82}, {110, 20});
    auto& sold = Box(face, "Obj_BuySuccess", {0, 0}, {WIDTH, HEIGHT});
    Quiet(Picture(sold, DIM));
    sold.SetActive(false);
    auto& arrow = Box(face, "Obj_UpgradeArrow", {48, -20}, {20, 28});
    Quiet(Picture(arrow, FILL));
    // Starts hidden, since the synergy and synthesis layouts do not touch the arrow.
    arrow.SetActive(false);
    // A child of the root, so hiding the face leaves it as it is. At 130 by 170 it shows 5 units
    // past each edge of the 120 by 160 card.
    auto& selected = Box(root, "Obj_Selected", {0, 0}, {WIDTH + 10, HEIGHT + 10});
    Quiet(Picture(selected, SELECTED));
    selected.SetActive(false);
    auto& cooldown = Box(root, "Image_Cooldown", {0, 0}, {WIDTH, HEIGHT});
    auto* overlay = Quiet(Picture(cooldown, DIM));
    overlay->type = engine::Image::Type::Filled;
    cooldown.SetActive(false);
    // Added last, after the controls its Awake looks up by name.
    return root.AddComponent<CardSlot>();
}

void Register() {
    engine::Resources::RegisterTemplate(PATH, [](GameObject& root) { BuildCardSlot(root); });
}

}  // namespace CardSlotTemplate
