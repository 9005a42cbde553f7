/*
 * Rewrites the option texts and the two label fonts of a drop-down on its own object, looking the
 * control up on first use and keeping the reference.
 */
#include "framework/LocalizedDropDown.h"

#include <algorithm>

#include "framework/StringTable.h"

engine::Component* LocalizedDropDown::GetTargetUIComponent() {
    if (!mTargetDropDown) mTargetDropDown = GetComponent<engine::Dropdown>();
    return mTargetDropDown.Get();
}

void LocalizedDropDown::OnLanguageChanged() {
    if (!GetTargetUIComponent()) return;
    engine::Dropdown* dropdown = mTargetDropDown.Get();
    std::vector<engine::Dropdown::Option> options = dropdown->options;
    // The shorter list sets the limit: with 5 options and 3 ids, options 0 to 2 change and 3 and 4
    // keep their text.
    const std::size_t count = std::min(options.size(), StringIndexList.size());
    for (std::size_t i = 0; i < count; ++i) options[i].text = StringTable::GetString(StringIndexList[i]);
    if (auto* caption = dropdown->captionText.Get()) caption->font = StringTable::GetFont(CaptionFontStyle);
    if (auto* item = dropdown->itemText.Get()) item->font = StringTable::GetFont(ItemFontStyle);
    dropdown->options = std::move(options);
    // Comes after the new options are assigned, so that the shown value is refreshed from them.
    dropdown->RefreshShownValue();
}
