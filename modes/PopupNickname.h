// The nickname popup, in two modes chosen by the scene it opens in. In the title scene the
// first nickname is free and the popup cannot be left without a name the backend accepted; in
// the lobby a change costs the game's nickname price in gems and the popup can be closed. In
// both, a name is tested by the nickname rule before anything is sent. A paid change the backend
// holds (UserManager::HasNicknameChangeCredit, kept across runs) is spent by the next accepted
// rename, so a name refused after paying is tried again without paying twice.
#pragma once
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupNickname : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    // Bound to the input's end of editing.
    void OnEndEditNickname(const std::string& text);
    // The free submit (title) and the paid one (lobby).
    void OnClickSubmit();
    void OnClickChangeNicknameForGem();
    void Close() override;
    void OnBackButton() override;

    const std::string& LastInputNickname() const { return mLastInputNickname; }

private:
    static bool InTitleScene();
    // The paid block's price: the gems a change costs, or none while the backend holds a paid
    // change that the next rename spends.
    void ShowPaidPrice();
    // The nickname rule; a refusal shows its notice. (The rule and the currency checks share a
    // name, so each is used from its own source file.)
    static bool PassesNicknameRule(const std::string& name);
    bool Submitting() const { return !mSubmit.IsDone(); }
    engine::Routine CoWaitSetupNickname();
    engine::Routine CoChangeNicknameForGem();
    // The display-name call and its success popup; true when the name was set.
    engine::Routine CoSetDisplayName(std::string name, std::shared_ptr<bool> succeeded);

    engine::Ref<engine::GameObject> mObj_Close;
    engine::Ref<engine::Button> mButton_DimClose;
    engine::Ref<engine::GameObject> mObj_Free;
    engine::Ref<engine::GameObject> mObj_Gem;
    engine::Ref<engine::InputField> mInputField;
    engine::Ref<engine::Text> mText_PlaceHolder;
    engine::Ref<engine::Text> mText_Price;
    engine::Ref<engine::GameObject> mImage_Gem;
    Result mResult;
    std::string mLastInputNickname;
    engine::Coroutine mSubmit;  // the submit under way; a second press waits for it
};
