// A text entry field. The text keeps to the character limit (0: none), counted in characters,
// never cutting one in half. Typed text reaches onValueChanged; ending the edit, onEndEdit.
#pragma once
#include <string>

#include "engine/Selectable.h"
#include "engine/Signal.h"

namespace engine {

class InputField : public Selectable {
public:
    int characterLimit = 0;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
    // What typing does: sets the text (when interactable), then ends the edit.
    bool Type(const std::string& text);
    void EndEdit() { onEndEdit.Invoke(mText); }
    // Key-by-key editing from a keyboard (the window): appends typed text, or removes the last
    // character; both keep the character limit and answer false while not interactable.
    bool Insert(const std::string& text);
    bool Backspace();

private:
    void Set(const std::string& text, bool notify);
    std::string mText;
};

}  // namespace engine
