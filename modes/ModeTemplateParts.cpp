/*
 * Builds a tab bar by dividing its width evenly among the labels and adding their toggles to the
 * group in label order.
 */
#include "modes/ModeTemplateParts.h"

#include <string>

#include "engine/Toggle.h"

TabGroup* ModeTemplateParts::Tabs(engine::GameObject& parent, const char* name, std::initializer_list<const char*> labels,
                                  engine::Vector2 offset, float width) {
    using namespace TemplateKit;
    auto& bar = Box(parent, name, offset, {width, 70});
    auto* tabs = bar.AddComponent<TabGroup>();
    const float step = width / static_cast<float>(labels.size());
    int i = 0;
    for (const char* label : labels) {
        // With width 600 and three labels the step is 200: centres at -200, 0 and 200, each tab
        // 190 wide, leaving gaps of 10.
        auto& tab = Box(bar, std::string(name) + "_" + std::to_string(i), {-width / 2 + step * (i + 0.5f), 0}, {step - 10, 64});
        Picture(tab, PopupTemplateParts::PLAIN_COLOR);
        tabs->mToggles.emplace_back(tab.AddComponent<engine::Toggle>());
        Label(tab, "Text", label, 26, {0, 0}, {step - 20, 60});
        ++i;
    }
    return tabs;
}
