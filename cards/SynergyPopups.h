// The two synergy popups. PopupSetSynergy (from the synergy tab) shows the deck the deck tab last
// showed beside one synergy's members; the player picks a member, then a deck place for it, and
// on close DeckSave sends the changed deck. PopupApplySynergy (from the deck tab and the versus
// deck editor) lists the synergies the opener's deck completes and shows one in detail in an
// ApplySynergySlot. Neither opener waits for them.
//
//   registry->PopupSetSynergy()->OpenPopup(row);
//   registry->PopupApplySynergy()->OpenPopup(row, team);   // the opener's team
#pragma once
#include <memory>
#include <vector>

#include "cards/slot/CardSlot.h"
#include "data/GrowthRows.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSetSynergy : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup(const SynergyProto& proto);
    void Close() override;
    void OnBackButton() override { Close(); }

    // -1 chooses none.
    void OnClickChangeCard(int index);
    void OnClickDeckCard(int index);
    // The team whose deck is shown (the deck tab's; team 0 when the player lacks it).
    int ShownTeam() const;

    std::vector<engine::Ref<CardSlot>> mDeckCards;
    std::vector<engine::Ref<CardSlot>> mChangeCards;
    std::vector<engine::Ref<engine::GameObject>> mObj_Selected;
    bool mIsChange = false;
    bool mIsSelected = false;
    int mLastSelectedIndex = -1;

private:
    SynergyProto mProto;
    Result mResult;
};

class ApplySynergySlot : public engine::Component {
public:
    void Setup(const SynergyProto* proto);
    static int GetBuffIndex(const SynergyProto& proto);

    std::vector<engine::Ref<CardSlot>> mCardSlot;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Name, mText_CurrentLevel, mText_CurrentDesc;

private:
    engine::Coroutine mIconLoad;
};

class PopupApplySynergy : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // `team`: the deck whose synergies are listed (the opener's).
    Result OpenPopup(const SynergyProto& proto, int team);
    void Close() override;
    void OnBackButton() override { Close(); }
    void OnClickSynergy(int index);

    std::vector<engine::Ref<engine::Image>> mImage_ApplySynergies;
    engine::Ref<ApplySynergySlot> mSynergySlot;
    std::vector<SynergyProto> mSynergies;

private:
    Result mResult;
};
