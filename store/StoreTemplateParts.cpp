/*
 * Builds the store's shared pieces from TemplateKit's pictures, boxes and labels. A video pot slot
 * has its one button on the root, so its icon and ready marker go through Quiet. Glow and particle
 * slots are passed on to RewardSlotTemplates.
 */
#include "store/StoreTemplateParts.h"

#include "engine/Button.h"
#include "engine/Enum.h"
#include "lobby/slot/RewardSlotTemplates.h"
#include "store/AdsChestSlot.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;

namespace StoreTemplateParts {

// Returns the image it was given, so it can wrap a Picture call in place; the image must not be
// null.
engine::Image* Quiet(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}

void ParticleSlot(GameObject& parent, const std::string& name, engine::Vector2 offset, engine::Vector2 size, float alpha) {
    RewardSlotTemplates::BuildPotParticleSlot(parent, name, offset, size, alpha);
}

void BuildAdsChestSlot(GameObject& root, const std::string& name) {
    Picture(root, SLOT_COLOR);
    root.AddComponent<engine::Button>();
    ParticleSlot(root, "GlowSlot", {0, 40}, {170, 170}, 0.35f);
    ParticleSlot(root, "ParticleSlot", {0, 40}, {130, 130}, 0.6f);
    Quiet(Picture(Box(root, "Image_Icon", {0, 40}, {120, 120}), Color::White()));
    Label(root, "Text_Name", name, 24, {0, -60}, {180, 36});
    auto& ready = Box(root, "Obj_CanGet", {0, -110}, {170, 44});
    Quiet(Picture(ready, Color{0.24f, 0.62f, 0.32f, 1}));
    Label(ready, "Text", "Watch", 24, {0, 0}, {170, 44});
    // Shares its place with Obj_CanGet, so it starts hidden.
    auto* time = Label(root, "Text_Time", "00:00", 24, {0, -110}, {170, 44});
    time->gameObject().SetActive(false);
    root.AddComponent<AdsChestSlot>();
}

}  // namespace StoreTemplateParts
