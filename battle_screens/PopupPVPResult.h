// The outcome of a versus battle: the win, lose or draw banner, both sides (nickname, points,
// skin, deck), and the points and gold the reply gained. Opened after the versus end was answered
// and applied (by the battle, either shaman's defeat or the pause's quit); its close button goes
// back to the lobby. The back key does nothing.
#pragma once
#include <memory>

#include "backend/ResponseBattles.h"
#include "battle_screens/PVPUserInfo.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/EnumList.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPVPResult : public WindowBase {
public:
    using UserInfo = PVPUserInfo;
    // The banners by outcome (Win 0, Lose 1, Draw 2).
    using PVPResultTypeList = EnumList<PVPResultType, engine::Ref<engine::GameObject>>;
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupPVPResult";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // To the lobby first, then the window closes.
    void Close() override;
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup(std::shared_ptr<ResponseEndPVPBattle> result, PVPResultType resultType);

    engine::Ref<engine::GameObject> mObj_Win;
    engine::Ref<engine::GameObject> mObj_Lose;
    engine::Ref<engine::GameObject> mObj_Draw;
    engine::Ref<engine::Text> mText_GetPoint;
    engine::Ref<engine::Text> mText_GetGold;
    UserInfo mEnemy;
    UserInfo mUser;
    PVPResultTypeList mType;

private:
    std::shared_ptr<WindowResult<>> mResult;
};
