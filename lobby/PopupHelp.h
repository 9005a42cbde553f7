// The help pages of one topic, a sentence a page with arrows between them. Screens open it on
// their help button and, as a first visit, once per topic; there is no help during the early
// tutorial. The back key closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupHelp : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    // Help waits until the tutorial has reached this step.
    static constexpr int FIRST_HELP_TUTORIAL_STEP = 6;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    // Null, the popup left as it was, when there is nothing to show: during the early tutorial, on
    // a first visit to a topic already seen, or when the help table has no row for the topic.
    Result OpenPopup(HelpType type, bool isFirst);
    void OnClickPrev();
    void OnClickAfter();
    void OnOffArrow();
    void SetupText();
    void Close() override;
    void OnBackButton() override { Close(); }

    int CurrentIndex() const { return mCurrentIndex; }
    int MaxIndex() const { return mMaxIndex; }

private:
    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Text> mText_Desc;
    engine::Ref<engine::GameObject> mObj_Prev;
    engine::Ref<engine::GameObject> mObj_After;
    std::vector<std::string> mTexts;
    int mMaxIndex = 0;
    int mCurrentIndex = 0;
    Result mResult;
};
