/*
 * Keeps the chosen index and the caption in step with the options; editing the options refreshes
 * the caption without raising the signal.
 */
#include "engine/Dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    mValue = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (auto* caption = captionText.Get())
        caption->text = mValue >= 0 && mValue < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(mValue)].text : "";
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; an empty list needs its own case because
    // clamp requires ordered bounds.
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    if (value == mValue) return;
    mValue = value;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(mValue);
}

}  // namespace engine
