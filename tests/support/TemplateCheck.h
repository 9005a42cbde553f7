// Checks a registered window template: it instantiates, its root carries the window's class and
// is named after the path's last part, and every named control exists and lies on the screen.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/ControlLookup.h"

struct ExpectedTemplate {
    const char* path;
    std::function<bool(engine::GameObject&)> hasClass;
    std::vector<const char*> controls;
};

template <typename T>
bool Carries(engine::GameObject& root) {
    return root.GetComponent<T>() != nullptr;
}

inline bool InsideScreen(const engine::RectTransform& rect) {
    engine::Rect r = rect.GetRect();
    engine::Rect screen = engine::Screen::ReferenceRect();
    return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.width <= screen.width + 0.5f &&
           r.y + r.height <= screen.height + 0.5f;
}

// With `allControlsOnCanvas` false, a control without a layout rectangle (a camera) is accepted.
inline void CheckTemplate(const ExpectedTemplate& expected, bool allControlsOnCanvas = true) {
    auto root = engine::Instantiate(engine::Resources::Load(expected.path));
    ASSERT_TRUE(root) << expected.path;
    std::string path = expected.path;
    EXPECT_EQ(root->Name(), path.substr(path.rfind('/') + 1));
    EXPECT_TRUE(expected.hasClass(*root)) << expected.path;
    for (const char* name : expected.controls) {
        auto* control = FindControlObject(*root, name);
        ASSERT_NE(control, nullptr) << expected.path << ": " << name;
        auto* rect = control->GetComponent<engine::RectTransform>();
        if (!rect && !allControlsOnCanvas) continue;
        ASSERT_NE(rect, nullptr) << expected.path << ": " << name;
        EXPECT_TRUE(InsideScreen(*rect)) << expected.path << ": " << name;
    }
    engine::Destroy(root.get());
}
