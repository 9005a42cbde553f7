/*
 * Passes text changes through Set, which trims to the limit and stays silent when the result
 * equals the current text.
 */
#include "engine/InputField.h"

namespace engine {
namespace {
// The first `limit` characters of UTF-8 text (continuation bytes never start a character).
std::string FirstCharacters(const std::string& text, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // With limit 2, "aéb" occupies four bytes; the third character starts at index 3, so the
        // first three bytes are kept.
        if (starts && count++ == limit) return text.substr(0, i);
    }
    return text;
}
}  // namespace

void InputField::Set(const std::string& text, bool notify) {
    std::string kept = characterLimit > 0 ? FirstCharacters(text, characterLimit) : text;
    if (kept == mText) return;
    mText = std::move(kept);
    if (notify) onValueChanged.Invoke(mText);
}

bool InputField::Insert(const std::string& text) {
    if (!IsInteractable()) return false;
    SetText(mText + text);
    return true;
}

bool InputField::Backspace() {
    if (!IsInteractable() || mText.empty()) return false;
    // Steps back from the last byte to its character's first, so "aé" becomes "a".
    std::size_t end = mText.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(mText[end]) & 0xC0) == 0x80) --end;  // UTF-8 continuation bytes
    SetText(mText.substr(0, end));
    return true;
}

bool InputField::Type(const std::string& text) {
    if (!IsInteractable()) return false;
    SetText(text);
    // Ends the edit even when the text did not change.
    EndEdit();
    return true;
}

}  // namespace engine
