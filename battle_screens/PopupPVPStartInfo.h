// The two sides of a versus battle before it starts: each side's nickname, points, shaman hit
// points, skin and deck. The battle's versus start opens it and waits; it closes itself after
// about three seconds of real time (three seconds times the time scale of game time, so at any
// battle speed; at time scale 0 on the next frame). The back key does nothing.
#pragma once
#include <memory>

#include "battle_screens/PVPUserInfo.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPVPStartInfo : public WindowBase {
public:
    using UserInfo = PVPUserInfo;
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupPVPStartInfo";
    static constexpr float SHOW_SECONDS = 3;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup();

    UserInfo mEnemy;
    UserInfo mUser;

private:
    static engine::Routine CoClose(engine::Ref<PopupPVPStartInfo> self, float seconds);

    std::shared_ptr<WindowResult<>> mResult;
    engine::Coroutine mClosing;
};
