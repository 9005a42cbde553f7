/*
 * Shows one shared popup and hands its answer back in two ways, through a result to wait on and
 * through a callback. The Open overloads turn string ids into text, fill in the controls of their
 * layout and end in Show, which replaces whatever opening came before. Buttons, back and outside
 * closes all end in CoClose, which answers and then hides. The pending result and callback belong
 * to the current opening alone, and mOpenings numbers the openings so that a close can tell
 * whether it is still the latest.
 */
#include "framework/GlobalPopupManager.h"

#include <utility>

#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"
#include "framework/StringTable.h"
#include "framework/WindowManager.h"
#include "framework/WindowSound.h"

void GlobalPopupManager::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mTitleText = FindControl<engine::Text>(root, "TitleText");
    mContentsText = FindControl<engine::Text>(root, "ContentsText");
    mObj_YesOrNo = FindControlRef(root, "Obj_YesOrNo");
    mText_YesButton = FindControl<engine::Text>(root, "Text_YesButton");
    mObj_Yes = FindControlRef(root, "Obj_Yes");
    mObj_YesOrNoWithPrice = FindControlRef(root, "Obj_YesOrNoWithPrice");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
    mImage_Currency = FindControl<engine::Image>(root, "Image_Currency");
    // Published last, so that whoever finds the popup through Instance finds its controls already
    // looked up.
    Instance = engine::Ref<GlobalPopupManager>(this);
}

GlobalPopupManager::Result GlobalPopupManager::Open(const std::string& title, const std::string& contents,
                                                    const std::string&, bool canReceiveBackButton,
                                                    OnComplete onComplete) {
    OnAnswer answer;
    // The wrapper discards the answer, so a one-button callback also runs when the popup is closed
    // with back. An empty callback must stay unwrapped: the wrapper would test as set in CoClose
    // and throw when it called the empty function.
    if (onComplete) answer = [onComplete = std::move(onComplete)](bool) { onComplete(); };
    return Show(title, contents, Layout::Yes, canReceiveBackButton, std::move(answer));
}

GlobalPopupManager::Result GlobalPopupManager::Open(int title, int contents, int button, bool canReceiveBackButton,
                                                    OnComplete onComplete) {
    return Open(StringTable::GetString(title), StringTable::GetString(contents), StringTable::GetString(button),
                canReceiveBackButton, std::move(onComplete));
}

GlobalPopupManager::Result GlobalPopupManager::Open(const std::string& title, const std::string& contents,
                                                    const std::string& yesButton, const std::string&,
                                                    bool canReceiveBackButton, OnAnswer onComplete) {
    if (auto* label = mText_YesButton.Get()) label->text = yesButton;
    return Show(title, contents, Layout::YesOrNo, canReceiveBackButton, std::move(onComplete));
}

GlobalPopupManager::Result GlobalPopupManager::Open(int title, int contents, int yesButton, int noButton,
                                                    bool canReceiveBackButton, OnAnswer onComplete) {
    return Open(StringTable::GetString(title), StringTable::GetString(contents), StringTable::GetString(yesButton),
                StringTable::GetString(noButton), canReceiveBackButton, std::move(onComplete));
}

GlobalPopupManager::Result GlobalPopupManager::Open(const std::string& title, const std::string& contents,
                                                    CurrencyType currencyType, int price, int noButton,
                                                    bool canReceiveBackButton, OnAnswer onComplete) {
    return Open(title, contents, currencyType, price, StringTable::GetString(noButton), canReceiveBackButton,
                std::move(onComplete));
}

GlobalPopupManager::Result GlobalPopupManager::Open(int title, int contents, CurrencyType currencyType, int price,
                                                    bool canReceiveBackButton, OnAnswer onComplete) {
    return Open(StringTable::GetString(title), StringTable::GetString(contents), currencyType, price, std::string(),
                canReceiveBackButton, std::move(onComplete));
}

GlobalPopupManager::Result GlobalPopupManager::Open(const std::string& title, const std::string& contents,
                                                    CurrencyType currencyType, int price, const std::string&,
                                                    bool canReceiveBackButton, OnAnswer onComplete) {
    if (auto* priceText = mText_Price.Get()) priceText->text = std::to_string(price);
    SetCurrencyIcon(currencyType);
    return Show(title, contents, Layout::YesOrNoWithPrice, canReceiveBackButton, std::move(onComplete));
}

// Changes nothing when the icon or the ResourceManager is absent. A currency without a case keeps
// the sprite of the previous opening, so a new currency needs its own line here.
void GlobalPopupManager::SetCurrencyIcon(CurrencyType currencyType) {
    auto* icon = mImage_Currency.Get();
    auto* art = ResourceManager::Instance.Get();
    if (!icon || !art) return;
    switch (currencyType) {
        case CurrencyType::Gold: icon->sprite = art->CurrencyGold; break;
        case CurrencyType::Gem: icon->sprite = art->CurrencyGem; break;
        case CurrencyType::Heart: icon->sprite = art->CurrencyHeart; break;
        case CurrencyType::UpgradeBead: icon->sprite = art->CurrencyBead; break;
        case CurrencyType::HonorBell: icon->sprite = art->CurrencyBell; break;
    }
}

GlobalPopupManager::Result GlobalPopupManager::Show(const std::string& title, const std::string& contents,
                                                    Layout layout, bool canReceiveBackButton, OnAnswer onComplete) {
    // The opener before us waits on its result: answer it as declined rather than leave it hanging.
    if (auto earlier = std::move(mDialogResult)) earlier->Done(false);
    // Counted on each opening, including one made from inside a callback, which is how CoClose
    // notices it.
    ++mOpenings;

    if (auto* t = mTitleText.Get()) t->text = title;
    if (auto* t = mContentsText.Get()) t->text = contents;
    mCanReceiveBackButton = canReceiveBackButton;
    if (auto* o = mObj_Yes.Get()) o->SetActive(layout == Layout::Yes);
    if (auto* o = mObj_YesOrNo.Get()) o->SetActive(layout == Layout::YesOrNo);
    if (auto* o = mObj_YesOrNoWithPrice.Get()) o->SetActive(layout == Layout::YesOrNoWithPrice);
    // A callback still waiting from a replaced opening is discarded here without being called;
    // only that opening's result hears of the decline.
    mOnCompleteCallback = std::move(onComplete);
    mDialogResult = WindowResult<bool>::Make();
    // The opener shares ownership of the result, so it can still read the answer after CoClose has
    // moved the member away.
    auto result = mDialogResult;

    SetCanvasVisible(true);
    auto* manager = WindowManager::Instance.Get();
    // Opening again over an open popup must not track the window a second time. Without a manager
    // the popup still shows, but untracked.
    if (manager && !manager->IsTracked(this)) TrackWindow();
    return result;
}

void GlobalPopupManager::Close(bool result) { StartCoroutine(CoClose(result)); }

void GlobalPopupManager::OnBackButton() {
    if (mCanReceiveBackButton) Close(false);
}

void GlobalPopupManager::OnAfterAdd() {
    if (auto* sound = GetComponent<WindowSound>()) sound->PlayOpenSound();
}

// Answers the result first, then the callback, then hides. Both are taken out of their members
// before use, so a second close finds them empty and answers nobody twice.
engine::Routine GlobalPopupManager::CoClose(bool result) {
    // Example: the popup is opening 4 when it closes. If the callback calls Open, Show raises
    // mOpenings to 5, the comparison below fails and the canvas stays visible for the new
    // question.
    int opening = mOpenings;
    // Untracking comes before the callback, so that a popup opened from it is tracked afresh
    // instead of being untracked by this close.
    UntrackWindow();
    if (auto done = std::move(mDialogResult)) done->Done(result);
    // The member is emptied before the call. Clearing it afterwards would wipe the callback that a
    // new opening had just stored. A moved-from std::function is not guaranteed to be empty, hence
    // the exchange with nullptr.
    if (auto callback = std::exchange(mOnCompleteCallback, nullptr)) callback(result);
    // A callback that opened the popup again keeps it showing.
    if (opening == mOpenings) SetCanvasVisible(false);
    // The only suspension in this routine, and what makes it a coroutine; the steps above run with
    // no frame between them.
    co_await engine::NextFrame();
}
