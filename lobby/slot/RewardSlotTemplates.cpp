/*
 * Builds the object trees of the reward slots in code and registers three of them as templates by
 * path. Each builder sizes the root, adds the named children and then attaches the slot component,
 * whose Awake finds those children by name; renaming a child here means renaming it in that lookup
 * too. The pictures do not take touches, and the parts that depend on the reward start hidden
 * until a Setup call shows them.
 */
#include "lobby/slot/RewardSlotTemplates.h"

#include "cards/slot/CardSlotTemplate.h"
#include "engine/Button.h"
#include "engine/Enum.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "lobby/slot/PotParticleSlot.h"
#include "lobby/slot/StagePreviewRewardSlot.h"
#include "lobby/slot/StageRewardSlot.h"
#include "lobby/slot/SuccessiveFailRewardSlot.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;

namespace RewardSlotTemplates {

namespace {

// Returns the same image, so it can wrap a Picture call in place; the image must not be null.
engine::Image* Quiet(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}

// The names match those RewardIcon::Find looks for. The 50 by 50 size is only a start, as the
// slots set their own through RewardIcon::Place.
void IconGroup(GameObject& root) {
    auto& other = Box(root, "OtherInfo", {0, 0}, {WIDTH, HEIGHT});
    Quiet(Picture(Box(other, "Image_Icon", {0, 0}, {50, 50}), Color::White()));
    Label(other, "Text_Count", "", 24, {0, -60}, {WIDTH, 36});
}

// A reward's card is a picture of what is won, not a control: its face lets touches through to the
// slot, and it keeps no button of its own (one no touch can reach).
void CardGroup(GameObject& root) {
    auto& card = Box(root, "CardSlot", {0, 0}, {CardSlotTemplate::WIDTH, CardSlotTemplate::HEIGHT});
    CardSlotTemplate::BuildCardSlot(card);
    if (auto* face = card.GetComponent<engine::Image>()) face->raycastTarget = false;
    if (auto* button = card.GetComponent<engine::Button>()) engine::Destroy(button);
    // The icon group is the face shown at first; OnOffCardSlot swaps the two.
    card.SetActive(false);
}

void Sized(GameObject& root) {
    // A root may arrive with or without a RectTransform, and the next line dereferences it.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
    root.GetComponent<engine::RectTransform>()->sizeDelta = {WIDTH, HEIGHT};
}

}  // namespace

PotParticleSlot* BuildPotParticleSlot(GameObject& parent, const std::string& name, engine::Vector2 offset,
                                      engine::Vector2 size, float alpha) {
    auto& slot = Box(parent, name, offset, size);
    int i = 0;
    for (ChestType type : PotParticleSlot::PotTypeParticleList::sEnumArray) {
        // Shifts the tint from type to type: the first has t = 0, so red 0.6 and blue 1.0, while
        // an i of 11 would give t = 1, red 1.0 and blue 0.4.
        const float t = static_cast<float>(i++) / 11.0f;
        auto& effect = Box(slot, "Particle_" + std::string(engine::EnumName(type)), {0, 0}, size);
        Quiet(Picture(effect, Color{0.6f + 0.4f * t, 0.5f, 1.0f - 0.6f * t, alpha}));
        effect.SetActive(false);
    }
    // Attached after the loop so that the children exist whenever the component wakes and searches
    // for them.
    return slot.AddComponent<PotParticleSlot>();
}

StagePreviewRewardSlot* BuildStagePreviewRewardSlot(GameObject& root) {
    Sized(root);
    IconGroup(root);
    CardGroup(root);
    return root.AddComponent<StagePreviewRewardSlot>();
}

StageRewardSlot* BuildStageRewardSlot(GameObject& root) {
    Sized(root);
    Quiet(Picture(Box(root, "Background", {0, 0}, {WIDTH, HEIGHT}), Color{0.25f, 0.28f, 0.36f, 1}));
    auto& glow = Box(root, "PotEffect", {0, 0}, {WIDTH, HEIGHT});
    BuildPotParticleSlot(glow, "GlowSlot", {0, 10}, {150, 150}, 0.35f);
    BuildPotParticleSlot(glow, "ParticleSlot", {0, 10}, {110, 110}, 0.6f);
    // Hidden as a whole; both the parent and one effect inside it must be active for a glow to
    // show.
    glow.SetActive(false);
    IconGroup(root);
    CardGroup(root);
    return root.AddComponent<StageRewardSlot>();
}

SuccessiveFailRewardSlot* BuildSuccessiveFailRewardSlot(GameObject& root) {
    Sized(root);
    Quiet(Picture(Box(root, "Image_Chest", {0, 15}, {100, 100}), Color::White()));
    Label(root, "Text_Name", "", 22, {0, -60}, {WIDTH, 36});
    return root.AddComponent<SuccessiveFailRewardSlot>();
}

void Register() {
    CardSlotTemplate::Register();
    engine::Resources::RegisterTemplate(STAGE_PREVIEW_REWARD_SLOT, [](GameObject& root) { BuildStagePreviewRewardSlot(root); });
    engine::Resources::RegisterTemplate(STAGE_REWARD_SLOT, [](GameObject& root) { BuildStageRewardSlot(root); });
    engine::Resources::RegisterTemplate(SUCCESSIVE_FAIL_REWARD_SLOT, [](GameObject& root) { BuildSuccessiveFailRewardSlot(root); });
}

}  // namespace RewardSlotTemplates
