// Pieces shared by the store's templates on top of the popup parts: colours, a picture that
// lets touches through, the glow and particle slots of the chest types, the video pot slot and
// a vertical list whose cells come from a template.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Vector.h"
#include "framework/TemplateKit.h"
#include "widgets/ListViewTemplate.h"

namespace StoreTemplateParts {

inline constexpr engine::Color GOLD_COLOR{0.95f, 0.78f, 0.25f, 1};
inline constexpr engine::Color GEM_COLOR{0.35f, 0.8f, 0.95f, 1};
inline constexpr engine::Color SLOT_COLOR{0.27f, 0.3f, 0.38f, 1};

engine::Image* Quiet(engine::Image* image);
// A glow or particle slot: one hidden "Particle_<type>" child per chest type.
void ParticleSlot(engine::GameObject& parent, const std::string& name, engine::Vector2 offset, engine::Vector2 size,
                  float alpha);
// A video pot slot on `root` (its button on the root), with its pot name.
void BuildAdsChestSlot(engine::GameObject& root, const std::string& name);

// A vertical one-column list named "ScrollView" whose cells come from `cellPath`, growing from
// its top left corner.
template <typename List>
List* VerticalList(engine::GameObject& parent, engine::Vector2 offset, engine::Vector2 size, const char* cellPath,
                   engine::Vector2 cellSize) {
    List* list = VerticalListView<List>(parent, offset, size, cellPath, cellSize, engine::Color{0.22f, 0.24f, 0.31f, 1}, 10);
    auto* scroll = list->gameObject().template GetComponent<engine::ScrollRect>();
    if (auto* content = scroll ? scroll->content.Get() : nullptr) content->pivot = {0, 1};
    return list;
}

}  // namespace StoreTemplateParts
