#include "store/StoreTemplateParts.h"

#include "engine/Button.h"
#include "engine/Enum.h"
#include "store/AdsChestSlot.h"
#include "store/PotParticleSlot.h"

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;

namespace StoreTemplateParts {

engine::Image* Quiet(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}

void ParticleSlot(GameObject& parent, const std::string& name, engine::Vector2 offset, engine::Vector2 size, float alpha) {
    auto& slot = Box(parent, name, offset, size);
    int i = 0;
    for (ChestType type : PotParticleSlot::PotTypeParticleList::sEnumArray) {
        const float t = static_cast<float>(i++) / 11.0f;
        auto& effect = Box(slot, "Particle_" + std::string(engine::EnumName(type)), {0, 0}, size);
        Quiet(Picture(effect, Color{0.6f + 0.4f * t, 0.5f, 1.0f - 0.6f * t, alpha}));
        effect.SetActive(false);
    }
    slot.AddComponent<PotParticleSlot>();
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
    auto* time = Label(root, "Text_Time", "00:00", 24, {0, -110}, {170, 44});
    time->gameObject().SetActive(false);
    root.AddComponent<AdsChestSlot>();
}

}  // namespace StoreTemplateParts
