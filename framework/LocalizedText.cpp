/*
 * Fills the label on its own object with the font and table text for the current language, passing
 * the text through the right-to-left step for Arabic.
 */
#include "framework/LocalizedText.h"

#include "framework/RightToLeftText.h"
#include "framework/StringTable.h"

engine::Component* LocalizedText::GetTargetUIComponent() {
    if (!mTargetText) mTargetText = GetComponent<engine::Text>();
    return mTargetText.Get();
}

void LocalizedText::OnLanguageChanged() {
    if (!GetTargetUIComponent()) return;
    engine::Text* target = mTargetText.Get();
    target->font = StringTable::GetFont(FontStyle);
    // A negative id never reaches the table: -1 shows "NONE Text".
    std::string text = StringTableId < 0 ? std::string(NONE_TEXT) : StringTable::GetString(StringTableId);
    if (Language() == SupportedLanguage::AR) text = RightToLeftText::Shape(std::move(text));
    target->text = std::move(text);
}
