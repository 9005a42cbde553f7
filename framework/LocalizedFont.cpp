/*
 * Sets the current language's font on the text label of its own object, and does nothing without
 * one.
 */
#include "framework/LocalizedFont.h"

#include "framework/StringTable.h"

engine::Component* LocalizedFont::GetTargetUIComponent() {
    if (!mTargetText) mTargetText = GetComponent<engine::Text>();
    return mTargetText.Get();
}

void LocalizedFont::OnLanguageChanged() {
    if (!GetTargetUIComponent()) return;
    mTargetText->font = StringTable::GetFont(FontStyle);
}
