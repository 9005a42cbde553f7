/*
 * Opens the popup in its title or lobby form and turns an accepted name into the model's nickname.
 * The input's end-of-edit event feeds mLastInputNickname, which a submit tests and passes to
 * CoSetDisplayName. That routine reports through a shared flag, and the submit routine closes the
 * popup only when the flag is set. mSubmit holds the running routine and keeps a second submit out
 * until it is done.
 */
#include "modes/PopupNickname.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Scene.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/GlobalPopupManager.h"
#include "framework/NicknameRule.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "modes/NicknameCalls.h"

void PopupNickname::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mObj_Close = FindControlRef(root, "Obj_Close");
    mButton_DimClose = FindControl<engine::Button>(root, "Button_DimClose");
    mObj_Free = FindControlRef(root, "Obj_Free");
    mObj_Gem = FindControlRef(root, "Obj_Gem");
    mInputField = FindControl<engine::InputField>(root, "InputField");
    mText_PlaceHolder = FindControl<engine::Text>(root, "Text_PlaceHolder");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
    mImage_Gem = FindControlRef(root, "Image_Gem");
    if (auto* field = mInputField.Get()) {
        // The listener looks the popup up through the Ref at each event and does nothing when the
        // Ref yields none.
        engine::Ref<PopupNickname> self(this);
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (auto* popup = self.Get()) popup->OnEndEditNickname(text);
        });
    }
}

// The mode is read from the active scene at each call and not stored, so opening and the back
// button use the same test.
bool PopupNickname::InTitleScene() {
    return engine::SceneManager::Current().ActiveSceneName() == GameDef::StringDef::TITLE_SCENE;
}

PopupNickname::Result PopupNickname::OpenPopup() {
    Open();
    if (auto* field = mInputField.Get()) field->SetText("");
    // Cleared along with the field, so a submit before any editing tests an empty name and not the
    // one from the last opening.
    mLastInputNickname.clear();

    bool title = InTitleScene();
    if (auto* placeholder = mText_PlaceHolder.Get())
        placeholder->text = StringTable::GetString(title ? StringConstants::NICKNAME_PLACEHOLDER
                                                         : StringConstants::CHANGE_NICKNAME_PLACEHOLDER);
    if (auto* close = mObj_Close.Get()) close->SetActive(!title);
    if (auto* dim = mButton_DimClose.Get()) dim->SetEnabled(!title);
    if (auto* free = mObj_Free.Get()) free->SetActive(title);
    if (auto* gem = mObj_Gem.Get()) gem->SetActive(!title);
    ShowPaidPrice();

    RenewWindowResult(mResult);
    return mResult;
}

void PopupNickname::OnEndEditNickname(const std::string& text) { mLastInputNickname = text; }

bool PopupNickname::PassesNicknameRule(const std::string& name) {
    return ExtensionComponents::IsPossibleCreateNickName(name);
}

void PopupNickname::OnClickSubmit() {
    if (Submitting()) return;
    // The tested name is the last one the input reported, not the field's present text.
    if (!PassesNicknameRule(mLastInputNickname)) return;
    mSubmit = StartCoroutine(CoWaitSetupNickname());
}

engine::Routine PopupNickname::CoWaitSetupNickname() {
    auto succeeded = std::make_shared<bool>(false);
    co_await CoSetDisplayName(mLastInputNickname, succeeded);
    if (*succeeded) Close();
}

// The name is taken by value, so an edit made during the call does not change what is stored
// afterwards.
engine::Routine PopupNickname::CoSetDisplayName(std::string name, std::shared_ptr<bool> succeeded) {
    auto call = NicknameCalls::CreateNickname(name);
    co_await call;
    // A refusal has been shown by the request layer; the popup stays for another try.
    auto* model = UserManager::Instance.Get();
    if (!call->IsSucceeded) {
        // The backend holds no paid change after all: the next paid submit pays again.
        if (model && call->Error && call->Error->Name == NicknameCalls::NOT_PAID) model->HasNicknameChangeCredit = false;
        co_return;
    }
    // The old nickname must be looked at before it is overwritten: with "" the held change stays
    // as it was, with "abc" it is dropped.
    if (model) {
        // Renaming a named account spends the backend's paid change; a first name is free.
        if (!model->Nickname.empty()) model->HasNicknameChangeCredit = false;
        model->Nickname = NicknameCalls::StoredName(*call, name);
    }
    *succeeded = true;
    // The caller resumes only after the notice has been awaited, so the nickname popup stays open
    // until then.
    if (auto* popup = GlobalPopupManager::Instance.Get()) {
        auto shown = popup->Open(StringConstants::TITLE_NOTICE, StringConstants::CREATE_NICKNAME_SUCCESS,
                                 StringConstants::CONFIRM, true, nullptr);
        co_await shown;
    }
}

void PopupNickname::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

// Only the back button is held off in the title scene; Close itself has no such test, so an
// accepted name can still close the popup there.
void PopupNickname::OnBackButton() {
    if (!InTitleScene()) Close();
}
