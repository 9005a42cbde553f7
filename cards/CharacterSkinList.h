// The skin tab's list: every shaman skin row, in table order, as a recycling list of cells. A cell
// shows the skin's icon (colour 1), marks the skin worn and greys out a skin the player does not
// own; its button hands the cell to the skin tab (UserProfileSkinDialog::OnClickSkin).
#pragma once
#include <string>
#include <vector>

#include "data/GrowthRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "widgets/GrayScaleEffect.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScroller.h"

class CharacterSkinScrollView : public ReuseScroller<CharacterSkinProto> {};

class CharacterSkinListCell : public ReuseCell, public IReuseCell<CharacterSkinProto> {
public:
    static constexpr float NOT_OWNED_GREY = 0.9f;

    void Awake() override;
    void UpdateContent(const CharacterSkinProto& row) override;
    // The cell's button.
    void OnClick();

    const CharacterSkinProto& ProtoData() const { return mProtoData; }
    void SetProtoData(CharacterSkinProto row) { mProtoData = std::move(row); }

    std::string ProfileBG = "ProfileBG";
    std::string ProfileApplyBG = "ProfileApplyBG";
    engine::Ref<engine::Image> mImage_BG, mImage_Icon;
    engine::Ref<engine::GameObject> mObj_Apply;
    std::vector<engine::Ref<GrayScaleEffect>> mGrayScales;

private:
    CharacterSkinProto mProtoData;
    engine::Coroutine mIconLoad;
};
