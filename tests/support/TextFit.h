// The texts under an object that do not fit their boxes, as the window draws them (engine/TextLayout.h):
// "path: text" each, so a test names every label or button text that runs over its edge.
#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace TextFit {

inline std::vector<std::string> Overflowing(const engine::GameObject& root) {
    std::vector<std::string> out;
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
        if (text->text.empty() || !engine::IsShown(text->gameObject())) continue;
        if (text->Lines().fits) continue;
        std::string path;
        for (const engine::GameObject* o = &text->gameObject(); o && o != &root; o = o->Parent()) path = "/" + o->Name() + path;
        out.push_back(path + ": " + text->text);
    }
    return out;
}

}  // namespace TextFit
