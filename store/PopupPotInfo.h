// The preview of one store chest before it is bought or watched for: its name and picture, the
// gold range, the cards it surely holds and the chance of the rare grades, and a gem-price
// button, or a video button for the Bronze, Silver and Gold pots. Buying leads to the chest
// reveal with buy again; a watched video to the pot's claim and reveal. Opened by the store's
// chest and pot slots from the lobby's registry.
//
//   co_await preview->OpenPopup(storeRow);   // done when it closes (it closes itself after a buy)
#pragma once
#include <memory>
#include <string>

#include "backend/RequestEnums.h"
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventRecords.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPotInfo : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    // One grade's line: the line and its count text.
    struct CardInfo {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::Text> Text_Count;
    };

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    // A row whose chest the tables lack closes at once (logged).
    Result OpenPopup(const StoreProto& storeProto);
    void OnClickBuy();
    void OnClickAds();
    void Close() override;
    void OnBackButton() override { Close(); }
    // ADS_FINISH_GET_CHEST: claimed only for a video this preview asked for, while it is shown.
    void AdsFinishGetChest(std::shared_ptr<Event_CommonEventArg> record);

    const StoreProto* StoreProtoData() const { return mStoreProtoData; }
    bool IsBusy() const { return !mBuy.IsDone() || !mClaim.IsDone(); }

    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Image> mImage_Pot;
    engine::Ref<engine::Text> mText_Gold;
    engine::Ref<engine::Text> mText_Card;
    engine::Ref<engine::Text> mText_NeedGem;
    CardInfo mNormalCard, mRareCard, mUniqueCard, mLegendCard;
    engine::Ref<engine::GameObject> mObj_GemButton;
    engine::Ref<engine::GameObject> mObj_AdsButton;

protected:
    void RegisterEventHandlers() override;

private:
    static engine::Routine CoBuy(engine::Ref<PopupPotInfo> self, int storeId);
    static engine::Routine CoClaim(engine::Ref<PopupPotInfo> self, int storeId, AdsType type);

    const StoreProto* mStoreProtoData = nullptr;
    const ChestProto* mChestProtoData = nullptr;
    ChestType mChestType = ChestType::Star;
    bool mVideoAsked = false;
    Result mResult;
    engine::Coroutine mBuy;
    engine::Coroutine mClaim;
};

// The preview's texts of a chest row, apart for its tests.
namespace PotInfoText {
// "500", or "300 ~ 500".
std::string Gold(const ChestProto& chest);
// "x{0}": Normal and Rare, and Unique and Legend when certain (100 %).
std::string SureCards(const ChestProto& chest);
// "x{0}", or "x{0} <color=red>({1}%)</color>" for a grade that is not certain.
std::string Grade(int count, float percent);
}  // namespace PotInfoText
