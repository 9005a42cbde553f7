/*
 * Recolours one label per entry on every call, so no earlier index is kept; an idx matching no
 * entry leaves every label found in OffColor.
 */
#include "widgets/uScrollSnapTextColorChange.h"

#include "engine/Text.h"

void uScrollSnapTextColorChange::OnSnap(int idx) {
    auto* box = container.Get();
    if (!box) return;
    const auto& entries = box->Children();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto* text = entries[i]->GetComponentInChildren<engine::Text>(true))
            text->color = static_cast<int>(i) == idx ? OnColor : OffColor;
}
