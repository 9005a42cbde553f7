// The login-type chooser the title process shows to a player with no stored login. It offers
// one button per sign-in service of the device and answers with the chosen type; it cannot be
// left without choosing (no back key, no close button).
#pragma once
#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/LoginPlatformType.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSelectLogin : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<LoginPlatformType>>;

    // A development run with the editor platform offers the guest login only.
    static inline bool RunningInEditor = false;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    void SetAOS();
    void SetIOS();
    void SetEditor();
    // A login button's press, with its type's number.
    void OnClickLoginType(int index);
    void Close() override;
    void OnBackButton() override {}

private:
    static void Show(const engine::Ref<engine::GameObject>& group, bool shown);

    engine::Ref<engine::GameObject> mObj_Google;
    engine::Ref<engine::GameObject> mObj_Facebook;
    engine::Ref<engine::GameObject> mObj_Guest;
    engine::Ref<engine::GameObject> mObj_Apple;
    engine::Ref<engine::GameObject> mObj_GameCenter;
    engine::Ref<engine::GameObject> mObj_IOSFacebook;
    Result mResult;
};
