// A button that cycles through sort modes on each click, showing the mode's localised label (or,
// ButtonSortImage, its icon) and telling its owner, who reads CurrentIndex as the chosen mode.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class ButtonSort : public engine::Component {
public:
    std::vector<int> StringIndexList;  // string-table ids, one label per mode
    int FontStyle = 0;                 // a StringFontStyle value
    int CurrentIndex = 0;              // may be written by the owner before start

    void SetupAction(std::function<void()> action) { callBack = std::move(action); }
    // Shows the label of CurrentIndex (the font is left as it is).
    virtual void UpdateLanguage();
    // A language change does not refresh the label; start and clicks do.
    virtual void OnLanguageChanged() {}
    engine::Button* GetTargetUIComponent() const { return mButton.Get(); }
    void OnClickChangeLanguage();

    void Start() override;

private:
    void FindLabel();
    bool IndexInList(const char* operation) const;
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::Text> mText;
    std::function<void()> callBack;
};

class ButtonSortImage : public engine::Component {
public:
    std::vector<std::string> ImageList;  // one sprite per mode
    int CurrentIndex = 0;

    void SetupAction(std::function<void()> action) { callBack = std::move(action); }
    void UpdateImage();
    void OnClickChangeImage();

    void Start() override;

private:
    engine::Ref<engine::Button> mButton;
    engine::Ref<engine::Image> mImage;  // on the child "Image_Icon"
    std::function<void()> callBack;
};
