/*
 * Fills one recycled cell of the skin list from the player's skins: UpdateContent derives owned
 * and worn from a single lookup, and OnClick passes on the cell with the row it was last given.
 */
#include "cards/CharacterSkinList.h"

#include "backend/UserManager.h"
#include "cards/UserProfileSkinDialog.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"

void CharacterSkinListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    if (!mImage_BG) mImage_BG = FindControl<engine::Image>(root, "Image_BG");
    if (!mImage_Icon) mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    if (!mObj_Apply) mObj_Apply = FindControlRef(root, "Obj_Apply");
    if (mGrayScales.empty())
        for (auto* effect : root.GetComponentsInChildren<GrayScaleEffect>(true)) mGrayScales.emplace_back(effect);
}

// A cell is reused for other rows, so mark, background and grey are set both ways; one left
// untouched would still show the previous skin's state.
void CharacterSkinListCell::UpdateContent(const CharacterSkinProto& row) {
    mProtoData = row;
    const UserManager* model = UserManager::Instance.Get();
    const std::map<int, bool>* colours = nullptr;
    if (model)
        if (auto it = model->HasSkin.find(row.ID); it != model->HasSkin.end()) colours = &it->second;
    // One worn colour is enough: {1: false, 3: true} marks the skin worn. A skin listed with no
    // colours still counts as owned.
    bool worn = false;
    if (colours)
        for (const auto& [colour, wearing] : *colours) worn = worn || wearing;
    if (auto* mark = mObj_Apply.Get()) mark->SetActive(worn);
    if (auto* background = mImage_BG.Get()) background->sprite = worn ? ProfileApplyBG : ProfileBG;
    for (auto& effect : mGrayScales)
        if (auto* e = effect.Get()) e->SetEffectFactor(colours ? 0.0f : NOT_OWNED_GREY);
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, row.ResourcesName + "_S1");
}

void CharacterSkinListCell::OnClick() {
    if (auto* tab = GetComponentInParent<UserProfileSkinDialog>()) tab->OnClickSkin(*this);
}
