// The one general-purpose popup over every screen: a title, a text and one of three button
// layouts (one button, yes/no, yes/no with a price). Each opening returns a new result that is
// done with the answer when the popup closes, before the opener's callback runs.
//
//   auto answer = GlobalPopupManager::Instance->Open(StringConstants::TITLE_NOTICE, 20050,
//                                                    StringConstants::CONFIRM, StringConstants::CANCEL,
//                                                    true, nullptr);
//   co_await answer;
//   if (answer->Value) ...
//
// One popup is open at a time. Opening it again while it is open declines the earlier result
// (false) and replaces texts, layout and callback.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/CurrencyType.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class GlobalPopupManager : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<bool>>;
    using OnComplete = std::function<void()>;
    using OnAnswer = std::function<void(bool)>;

    static inline engine::Ref<GlobalPopupManager> Instance;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    // One button.
    Result Open(const std::string& title, const std::string& contents, const std::string& button,
                bool canReceiveBackButton, OnComplete onComplete = nullptr);
    Result Open(int title, int contents, int button, bool canReceiveBackButton, OnComplete onComplete = nullptr);
    // Yes / no.
    Result Open(const std::string& title, const std::string& contents, const std::string& yesButton,
                const std::string& noButton, bool canReceiveBackButton, OnAnswer onComplete = nullptr);
    Result Open(int title, int contents, int yesButton, int noButton, bool canReceiveBackButton,
                OnAnswer onComplete = nullptr);
    // Yes / no with a price on the yes button.
    Result Open(const std::string& title, const std::string& contents, CurrencyType currencyType, int price,
                const std::string& noButton, bool canReceiveBackButton, OnAnswer onComplete = nullptr);
    Result Open(const std::string& title, const std::string& contents, CurrencyType currencyType, int price,
                int noButton, bool canReceiveBackButton, OnAnswer onComplete = nullptr);
    Result Open(int title, int contents, CurrencyType currencyType, int price, bool canReceiveBackButton,
                OnAnswer onComplete = nullptr);

    // Bound to the layouts' buttons.
    void OnYesButton() { Close(true); }
    void OnNoButton() { Close(false); }
    void Close(bool result);
    // Closing from outside (close buttons, closing down to the root panel) declines.
    void Close() override { Close(false); }
    // Back declines when the opener allowed it; otherwise the popup stays.
    void OnBackButton() override;
    // Plays the open sound; the popup keeps its place among its siblings.
    void OnAfterAdd() override;

    bool CanReceiveBackButton() const { return mCanReceiveBackButton; }
    const Result& DialogResult() const { return mDialogResult; }

private:
    enum class Layout { Yes, YesOrNo, YesOrNoWithPrice };
    Result Show(const std::string& title, const std::string& contents, Layout layout, bool canReceiveBackButton,
                OnAnswer onComplete);
    void SetCurrencyIcon(CurrencyType currencyType);
    engine::Routine CoClose(bool result);

    OnAnswer mOnCompleteCallback;
    engine::Ref<engine::Text> mTitleText;
    engine::Ref<engine::Text> mContentsText;
    engine::Ref<engine::GameObject> mObj_YesOrNo;
    engine::Ref<engine::Text> mText_YesButton;
    engine::Ref<engine::GameObject> mObj_Yes;
    engine::Ref<engine::GameObject> mObj_YesOrNoWithPrice;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::Image> mImage_Currency;
    Result mDialogResult;
    bool mCanReceiveBackButton = false;
    int mOpenings = 0;  // tells a close whether its callback opened the popup again
};
