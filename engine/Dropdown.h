// A pick-one list of options. The value is the chosen option's index, kept within the options;
// the caption text, when set, shows the chosen option.
#pragma once
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Selectable.h"
#include "engine/Signal.h"
#include "engine/Text.h"

namespace engine {

class Dropdown : public Selectable {
public:
    struct Option {
        std::string text;
        std::string image;  // sprite name, may be empty
    };

    std::vector<Option> options;
    Ref<Text> captionText;  // shows the chosen option's text when set
    Ref<Text> itemText;     // the label that each item of the open list is drawn from
    Signal<int> onValueChanged;

    int Value() const { return mValue; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Re-reads the chosen option into the caption.
    void RefreshShownValue();

private:
    void Set(int value, bool notify);
    int mValue = 0;
};

}  // namespace engine
