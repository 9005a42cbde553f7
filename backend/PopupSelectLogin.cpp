/*
 * Shows a set of sign-in buttons and turns one press into a result for the caller of OpenPopup.
 * Opening first settles which button groups are visible and then creates the result;
 * OnClickLoginType checks the pressed number, writes the type into that result and calls Close,
 * which delivers it. The groups are looked up once in Awake, and Show skips a group whose
 * reference is empty.
 */
#include "backend/PopupSelectLogin.h"

#include <string>

#include "engine/Log.h"
#include "framework/ControlLookup.h"

void PopupSelectLogin::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mObj_Google = FindControlRef(root, "Obj_Google");
    mObj_Facebook = FindControlRef(root, "Obj_Facebook");
    mObj_Guest = FindControlRef(root, "Obj_Guest");
    mObj_Apple = FindControlRef(root, "Obj_Apple");
    mObj_GameCenter = FindControlRef(root, "Obj_GameCenter");
    mObj_IOSFacebook = FindControlRef(root, "Obj_IOSFacebook");
}

PopupSelectLogin::Result PopupSelectLogin::OpenPopup() {
    Open();
    SetAOS();
    // Has to follow SetAOS: SetEditor does not touch mObj_IOSFacebook and relies on it being
    // hidden already. With the guest group switched on last, an editor run shows that group alone.
    if (RunningInEditor) SetEditor();
    Show(mObj_Guest, true);
    mResult = WindowResult<LoginPlatformType>::Make();
    return mResult;
}

void PopupSelectLogin::SetAOS() {
    Show(mObj_Google, true);
    Show(mObj_Facebook, true);
    Show(mObj_Apple, false);
    Show(mObj_IOSFacebook, false);
    Show(mObj_GameCenter, false);
}

void PopupSelectLogin::SetIOS() {
    Show(mObj_IOSFacebook, true);
    Show(mObj_Google, false);
    Show(mObj_Facebook, false);
    Show(mObj_Apple, false);
}

void PopupSelectLogin::SetEditor() {
    Show(mObj_Apple, false);
    Show(mObj_Google, false);
    Show(mObj_Facebook, false);
    Show(mObj_GameCenter, false);
}

void PopupSelectLogin::OnClickLoginType(int index) {
    // The number comes from the button's set-up; one that names no login type would send the
    // title process an unknown sign-in, so the chooser stays open for another choice.
    auto type = engine::EnumFromInt<LoginPlatformType>(index);
    if (!type) {
        engine::Log::Error("PopupSelectLogin: " + std::to_string(index) + " is no login type");
        return;
    }
    if (!mResult) return;  // not open
    // Must be set before Close, which passes this value to Done.
    mResult->Value = *type;
    Close();
}

void PopupSelectLogin::Close() {
    WindowBase::Close();
    // Once moved from, mResult is null, so a late second press stops at the check in
    // OnClickLoginType.
    if (auto result = std::move(mResult)) result->Done(result->Value);
}

void PopupSelectLogin::Show(const engine::Ref<engine::GameObject>& group, bool shown) {
    if (auto* object = group.Get()) object->SetActive(shown);
}
