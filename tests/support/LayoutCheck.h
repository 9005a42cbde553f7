// The layout check: every control a player is meant to press on a screen as the game builds it
// (buttons, toggles, input fields, list cells, hold buttons) must take a touch at the centre of its
// drawn rectangle, itself or through a child, as a finger's would through the hit test. A control
// that lies under something on purpose is declared in the one reviewed list below, with its reason.
// Controls a player cannot see yet (faded out, scrolled out of their list) are not pressed; one whose
// centre lies off the screen is a fault.
//
//   std::vector<std::string> faults;
//   layout_check::CheckControlsUnder(window->gameObject(), faults);
//   EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/ObjectPath.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "engine/UiInput.h"

namespace layout_check {

// A control (the end of its object path) covered on purpose, and why.
struct CoveredOnPurpose {
    const char* path;
    const char* why;
};

// THE reviewed list. Each entry is reviewed with the screen it names; keep it short.
inline const std::vector<CoveredOnPurpose>& ReviewedCoverings() {
    static const std::vector<CoveredOnPurpose> list = {
        {"Button_DimClose",
         "a window's dim lies behind the window by design: the player taps beside the window to close it"},
        {"TabGroup_Level/Tab_Hard",
         "the hard level is not open yet: the chapter popups' Button_Hard lies over its tab on purpose and says it "
         "is coming"},
    };
    return list;
}

inline bool EndsWithPath(std::string_view path, std::string_view tail) {
    if (path.size() < tail.size() || path.substr(path.size() - tail.size()) != tail) return false;
    return path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/';
}

inline const CoveredOnPurpose* Reviewed(std::string_view path) {
    for (const auto& entry : ReviewedCoverings())
        if (EndsWithPath(path, entry.path)) return &entry;
    return nullptr;
}

// A control a player is meant to press: a live button, toggle or field, or a drawn object that
// hears the raw touch (a hold-to-act button).
inline bool IsPressable(const engine::GameObject& o) {
    if (auto* b = o.GetComponent<engine::Button>(); b && b->IsActiveAndEnabled()) return true;
    if (auto* t = o.GetComponent<engine::Toggle>(); t && t->IsActiveAndEnabled()) return true;
    if (auto* f = o.GetComponent<engine::InputField>(); f && f->IsActiveAndEnabled()) return true;
    bool drawn = false;
    for (auto* g : o.GetComponents<engine::Graphic>()) drawn = drawn || (g->raycastTarget && g->IsActiveAndEnabled());
    if (!drawn) return false;
    for (auto& c : o.Components())
        if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<engine::PointerHandler*>(c.get())) return true;
    return false;
}

inline bool Within(const engine::GameObject* o, const engine::GameObject& ancestor) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

inline std::string Number(float v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// Adds to `faults` each pressable control on or under `root` that a finger at its centre does not
// reach (and is not in the reviewed list): "PATH at (X,Y) reached OTHER" or "PATH lies off the
// screen at (X,Y)". `offScreenCounts` false leaves out controls whose centre is off the screen (the
// pages of the lobby's strip that are not showing).
inline void CheckControlsUnder(engine::GameObject& root, std::vector<std::string>& faults, bool offScreenCounts = true) {
    if (root.IsDestroyed() || !root.ActiveSelf()) return;
    if (IsPressable(root) && engine::IsShown(root) && engine::CanvasGroup::EffectiveAlpha(root) > 0) {
        auto* rect = root.GetComponent<engine::RectTransform>();
        engine::Vector2 centre = rect ? rect->ScreenRect().Center() : engine::Vector2{};
        auto clip = engine::ScrollRect::ClipAbove(root);
        bool inList = !clip || clip->Contains(centre);
        std::string path = engine::FullPath(root);
        std::string at = " at (" + Number(centre.x) + "," + Number(centre.y) + ")";
        if (rect && inList && !Reviewed(path)) {
            if (!engine::Screen::ReferenceRect().Contains(centre)) {
                if (offScreenCounts) faults.push_back(path + " lies off the screen" + at);
            } else {
                engine::Graphic* hit = engine::UiInput::Raycast(centre);
                engine::GameObject* reached = hit ? &hit->gameObject() : nullptr;
                if (!Within(reached, root))
                    faults.push_back(path + at + " reached " + (reached ? engine::FullPath(*reached) : "nothing"));
            }
        }
    }
    for (auto& child : std::vector(root.Children())) CheckControlsUnder(*child, faults, offScreenCounts);
}

// The same for the rows of each list under `root` as the list is scrolled through its length (its
// middle, then its end; `frame` lets a list lay out the rows it shows), the list put back after.
template <typename Frame>
void CheckListsThroughTheirLength(engine::GameObject& root, std::vector<std::string>& faults, Frame&& frame) {
    std::vector<engine::Ref<engine::ScrollRect>> lists;
    auto collect = [&](auto& self, engine::GameObject& o) -> void {
        if (o.IsDestroyed() || !o.ActiveSelf()) return;
        if (auto* scroll = o.GetComponent<engine::ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
            lists.emplace_back(scroll);
        for (auto& child : o.Children()) self(self, *child);
    };
    collect(collect, root);
    for (auto& ref : lists) {
        for (float at : {0.5f, 0.0f}) {
            auto* list = ref.Get();
            if (!list) break;
            // Vertical lists run from the top (1) down; horizontal ones from the left (0) across.
            list->SetNormalizedPosition({list->horizontal ? 1 - at : 0, list->vertical ? at : 0});
            frame();
            if ((list = ref.Get())) CheckControlsUnder(list->gameObject(), faults);
        }
        if (auto* list = ref.Get()) list->SetNormalizedPosition({0, 1});
        frame();
    }
}

// The faults once each (a control found at several scroll places is named once).
inline std::vector<std::string> Distinct(std::vector<std::string> faults) {
    std::vector<std::string> once;
    for (auto& f : faults)
        if (std::find(once.begin(), once.end(), f) == once.end()) once.push_back(std::move(f));
    return once;
}

inline std::string Report(const std::vector<std::string>& faults) {
    std::string text = std::to_string(faults.size()) + " control(s) a player cannot press where they are drawn:";
    for (const auto& f : faults) text += "\n  " + f;
    return text;
}

}  // namespace layout_check
