/*
 * Shows what a chest can contain and lets the player get it, by watching a video for the Bronze,
 * Silver and Gold types or by paying gems for the others. OpenPopup picks the chest of a store
 * row, decides which of the two buttons appears and fills in the content lines. A gem purchase
 * sends a request, closes the popup and hands the answer to the chest reveal. A video goes out
 * through the ads manager and comes back as an event, which starts the claim. mVideoAsked links
 * those two halves, so a finish event counts only after a video was requested here.
 */
#include "store/PopupPotInfo.h"

#include <charconv>
#include <string>

#include "backend/AdsManager.h"
#include "backend/AnalyticsHelper.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"
#include "store/PotRules.h"
#include "store/StoreToast.h"

namespace PotInfoText {

// A fixed amount is written as one number, a range as both ends: 100 and 200 give "100 ~ 200",
// while 200 and 200 give "200".
std::string Gold(const ChestProto& chest) {
    if (chest.MaxGold == chest.MinGold) return engine::Format("{0}", {chest.MaxGold});
    return engine::Format("{0} ~ {1}", {chest.MinGold, chest.MaxGold});
}

// Counts only the cards the chest is certain to give. With 10 normal, 3 rare, 1 unique at 100
// percent and 1 legend at 5 percent the text is "x14"; the legend is left out.
std::string SureCards(const ChestProto& chest) {
    int total = chest.NormalCardCount + chest.RareCardCount;
    if (chest.UniqueCardPercent >= 100) total += chest.UniqueCardCount;
    if (chest.LegendCardPercent >= 100) total += chest.LegendCardCount;
    return engine::Format("x{0}", {total});
}

// A certain grade shows just its count; below 100 percent the chance follows in red through
// rich-text markup.
std::string Grade(int count, float percent) {
    if (percent >= 100) return engine::Format("x{0}", {count});
    return engine::Format("x{0} <color=red>({1}%)</color>", {count, percent});
}

}  // namespace PotInfoText

namespace {
// Decides between the two ways to get a chest: true leads to the video, false to the gem price.
// The buttons and both click handlers rely on the same test.
bool IsPot(ChestType type) { return type == ChestType::Bronze || type == ChestType::Silver || type == ChestType::Gold; }

PopupPotInfo::CardInfo FindLine(engine::GameObject& root, const char* name) {
    PopupPotInfo::CardInfo line;
    line.Obj = FindControlRef(root, name);
    // The count label is searched inside the line's own object, because all the lines use the same
    // child name. A missing line leaves both references empty, which ShowLine tolerates.
    if (auto* obj = line.Obj.Get()) line.Text_Count = FindControl<engine::Text>(*obj, "Text_Count");
    return line;
}

void ShowLine(const PopupPotInfo::CardInfo& line, bool shown, const std::string& text) {
    if (auto* obj = line.Obj.Get()) obj->SetActive(shown);
    if (auto* count = line.Text_Count.Get()) count->text = text;
}
}  // namespace

void PopupPotInfo::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mImage_Pot = FindControl<engine::Image>(root, "Image_Pot");
    mText_Gold = FindControl<engine::Text>(root, "Text_Gold");
    mText_Card = FindControl<engine::Text>(root, "Text_Card");
    mText_NeedGem = FindControl<engine::Text>(root, "Text_NeedGem");
    mNormalCard = FindLine(root, "NormalCard");
    mRareCard = FindLine(root, "RareCard");
    mUniqueCard = FindLine(root, "UniqueCard");
    mLegendCard = FindLine(root, "LegendCard");
    mObj_GemButton = FindControlRef(root, "Obj_GemButton");
    mObj_AdsButton = FindControlRef(root, "Obj_AdsButton");
}

void PopupPotInfo::RegisterEventHandlers() {
    EventManager::Register<&PopupPotInfo::AdsFinishGetChest>(this, GAME_EVENT::ADS_FINISH_GET_CHEST);
}

PopupPotInfo::Result PopupPotInfo::OpenPopup(const StoreProto& storeProto) {
    Open();
    // Must come before the early Close below, which completes this result; the local copy survives
    // Close moving the member away.
    RenewWindowResult(mResult);
    Result result = mResult;
    mVideoAsked = false;
    // Only the address is kept, so the row has to outlive the popup's use of it, including later
    // clicks and the video's finish event.
    mStoreProtoData = &storeProto;
    mChestProtoData = PotChestOf(storeProto);
    if (!mChestProtoData) {
        Close();
        return result;
    }
    const ChestProto& chest = *mChestProtoData;
    mChestType = chest.ChestType;

    const bool pot = IsPot(mChestType);
    // A chest for gems is offered only at a whole gem price.
    const bool priced = WholePrice(storeProto.Price).has_value();
    if (!pot && !priced)
        engine::Log::Error("PopupPotInfo: store row " + std::to_string(storeProto.ID) + " has the price '" +
                           storeProto.Price + "', not a whole number of gems; it is not offered");
    if (auto* ads = mObj_AdsButton.Get()) ads->SetActive(pot);
    // At most one button is shown. A chest for gems without a whole price gets neither, though its
    // contents can still be viewed.
    if (auto* gems = mObj_GemButton.Get()) gems->SetActive(!pot && priced);

    if (auto* picture = mImage_Pot.Get())
        ExtensionComponents::LoadImageAsync(this, picture, storeProto.BundleName, storeProto.IconName);
    if (auto* title = mText_Title.Get()) title->text = StringTable::GetString(storeProto.Name);
    if (auto* gold = mText_Gold.Get()) gold->text = PotInfoText::Gold(chest);
    if (auto* cards = mText_Card.Get()) cards->text = PotInfoText::SureCards(chest);
    if (auto* price = mText_NeedGem.Get()) price->text = storeProto.Price;

    // Normal and rare lines depend on the count, the unique and legend lines below on the chance,
    // so a grade with a count but 0 percent stays hidden.
    ShowLine(mNormalCard, chest.NormalCardCount > 0, engine::Format("x{0}", {chest.NormalCardCount}));
    ShowLine(mRareCard, chest.RareCardCount > 0, engine::Format("x{0}", {chest.RareCardCount}));
    ShowLine(mUniqueCard, chest.UniqueCardPercent > 0, PotInfoText::Grade(chest.UniqueCardCount, chest.UniqueCardPercent));
    ShowLine(mLegendCard, chest.LegendCardPercent > 0, PotInfoText::Grade(chest.LegendCardCount, chest.LegendCardPercent));
    return result;
}

void PopupPotInfo::OnClickBuy() {
    if (!mStoreProtoData || IsBusy()) return;
    auto price = WholePrice(mStoreProtoData->Price);
    // Repeats the conditions that show the gem button, so a click that arrives anyway cannot send
    // a request for a video chest or an unreadable price.
    if (!price || IsPot(mChestType)) return;
    // Checked locally to answer with a toast at once, without a request to the backend.
    if (ExtensionComponents::IsNotEnoughCurrency(*price, CurrencyType::Gem)) {
        ShowStoreToast(StringConstants::ERR_NOT_ENOUGH_GEM);
        return;
    }
    mBuy = StartCoroutine(CoBuy(engine::Ref<PopupPotInfo>(this), mStoreProtoData->ID));
}

engine::Routine PopupPotInfo::CoBuy(engine::Ref<PopupPotInfo> self, int storeId) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestGetChargeChest, ResponseGetChargeChest>(RequestGetChargeChest(storeId), true);
    co_await request;
    // After a failed request the popup stays open and nothing is applied, so the player can try
    // again.
    if (!self || !request->IsSucceeded || !request->Result) co_return;
    switch (self->mChestType) {
        case ChestType::Mega: AnalyticsHelper::LogBuyMegaPot(); break;
        case ChestType::Magic: AnalyticsHelper::LogBuyMagicPot(); break;
        case ChestType::Giant: AnalyticsHelper::LogBuyGiantPot(); break;
        default: break;
    }
    // Closes before the reveal opens, so this popup's result is completed without waiting for the
    // reveal.
    self->Close();
    // The reveal applies the answer itself and offers the same chest again.
    if (PopupGotcha* reveal = LobbyChestReveal()) reveal->OpenPopup(request->Result, storeId);
    else request->Result->Apply();
}

void PopupPotInfo::OnClickAds() {
    if (!mStoreProtoData || !IsPot(mChestType) || IsBusy()) return;
    // Set before the video is requested, so that a finish event raised during ShowAd itself would
    // already be accepted.
    mVideoAsked = true;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(PotAdsType(mChestType));
    else engine::Log::Error("PopupPotInfo: no ads manager to show the video");
}

void PopupPotInfo::AdsFinishGetChest(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record || !IsCanvasActive() || !mVideoAsked || !mStoreProtoData) return;
    // Cleared before the number is read, so one requested video leads to at most one claim, even
    // if the event is repeated.
    mVideoAsked = false;
    int type = 0;
    const std::string& text = record->arg1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
    // The whole text has to be a number: "3" passes, "3x" stops before its end and is refused, and
    // empty or overflowing text sets the error.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("PopupPotInfo: the video's kind '" + text + "' is not a number");
        return;
    }
    LogPotVideo(static_cast<AdsType>(type));
    mClaim = StartCoroutine(CoClaim(engine::Ref<PopupPotInfo>(this), mStoreProtoData->ID, static_cast<AdsType>(type)));
}

engine::Routine PopupPotInfo::CoClaim(engine::Ref<PopupPotInfo> self, int storeId, AdsType type) {
    // The flag is shared with the claim routine, so it stays valid for as long as either of them
    // runs, even if the popup is destroyed.
    auto claimed = std::make_shared<bool>(false);
    engine::Routine claim = CoClaimPot(storeId, type, claimed);
    co_await claim;
    // Closes only after a successful claim; otherwise the popup stays open with its video button.
    if (self && *claimed) self->Close();
}

void PopupPotInfo::Close() {
    WindowBase::Close();
    // Forgets a pending video, so a finish event that arrives after closing is not taken for a
    // later opening.
    mVideoAsked = false;
    if (auto result = std::move(mResult)) result->Done();
}
