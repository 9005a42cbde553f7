/*
 * Shows one of three outcome banners, both players' details and the gains of the server's reply.
 * The banners live in a list keyed by outcome, and the separate win, lose and draw fields refer to
 * the same objects. Closing asks for the lobby scene and then completes the result for whoever
 * waits.
 */
#include "battle_screens/PopupPVPResult.h"

#include <string>

#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/TemplateBinding.h"

void PopupPVPResult::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mText_GetPoint = FindControl<engine::Text>(root, "Text_GetPoint");
    mText_GetGold = FindControl<engine::Text>(root, "Text_GetGold");
    mEnemy.Find(root, "Enemy");
    mUser.Find(root, "User");
    // The object names are built from the enum names, such as "Type_Win", so renaming an outcome
    // breaks its lookup in the template.
    for (PVPResultType type : PVPResultTypeList::sEnumArray)
        mType[type] = FindControlRef(root, "Type_" + std::string(engine::EnumName(type)));
    // The template links the same objects as the banners and the list.
    mObj_Win = mType[PVPResultType::Win];
    mObj_Lose = mType[PVPResultType::Lose];
    mObj_Draw = mType[PVPResultType::Draw];
    BindClick(FindControl<engine::Button>(root, "Button_Close").Get(), this, &PopupPVPResult::Close);
}

std::shared_ptr<WindowResult<>> PopupPVPResult::OpenPopup(std::shared_ptr<ResponseEndPVPBattle> result,
                                                          PVPResultType resultType) {
    Open();
    // Sets every banner, not just the matching one, so one left on in the template or by an
    // earlier opening goes dark.
    for (PVPResultType type : PVPResultTypeList::sEnumArray)
        if (auto* banner = mType[type].Get()) banner->SetActive(type == resultType);

    mEnemy.ShowOpponent(this);
    mUser.ShowPlayer(this);
    // A null reply shows 0 points and 0 gold.
    if (auto* text = mText_GetPoint.Get()) text->text = std::to_string(result ? result->GetPoint : 0);
    if (auto* text = mText_GetGold.Get()) text->text = std::to_string(result ? result->GetGold : 0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPVPResult::Close() {
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
