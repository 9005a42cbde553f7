/*
 * Reveals the contents of a chest one reward per tap: gold, then gems, then cards from the lowest
 * grade up. RefreshDatas loads a chest and counts its rewards, OnClickOpenItems shows the next one
 * in a slot, and mCurrentIndex reaching mMaxIndex ends the reveal. The end brings the close
 * button, offers the chest again if it came from a store row, and applies the paid response.
 * Buying again loads the new chest into the same open window, reusing the slots.
 */
#include "store/PopupGotcha.h"

#include <algorithm>
#include <string>

#include "backend/AnalyticsHelper.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestChests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "store/StoreTemplates.h"
#include "store/StoreToast.h"

void PopupGotcha::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mObj_Close = FindControlRef(root, "Obj_Close");
    mTemponarySlot = FindControl<GotchaRewardSlot>(root, "TemponarySlot");
    mImage_PreviewCard = FindControl<engine::Image>(root, "Image_PreviewCard");
    mImage_Pot = FindControl<engine::Image>(root, "Image_Pot");
    mText_Gem = FindControl<engine::Text>(root, "Text_Gem");
    mObj_OpenAll = FindControlRef(root, "Obj_OpenAll");
    mGlowSlot = FindControl<PotParticleSlot>(root, "GlowSlot");
    mParticleSlot = FindControl<PotParticleSlot>(root, "ParticleSlot");
    // This slot is never filled itself; it stays hidden, and its parent tells TakeSlot where new
    // slots belong.
    if (auto* slot = mTemponarySlot.Get()) slot->gameObject().SetActive(false);
}

// Opens a chest with no purchase behind it: store id 0 keeps the buy button hidden, and with no
// response there is nothing to apply at the end.
PopupGotcha::Result PopupGotcha::OpenPopup(const ChestData& chest) {
    Open();
    RenewWindowResult(mResult);
    RefreshDatas(chest, 0, nullptr);
    return mResult;
}

PopupGotcha::Result PopupGotcha::OpenPopup(std::shared_ptr<ResponseGetChargeChest> response, int storeId) {
    Open();
    RenewWindowResult(mResult);
    // The chest is copied out first, as the response is moved away in the next call.
    ChestData chest = response ? response->Chest : ChestData{};
    RefreshDatas(chest, storeId, std::move(response));
    return mResult;
}

std::vector<std::shared_ptr<const CardData>> PopupGotcha::CardsToReveal() const {
    std::vector<std::shared_ptr<const CardData>> cards;
    for (const auto& [id, count] : mChestData.GetCards) {
        if (count == 0) continue;
        // The reveal shows the pieces won; a card the answer's records leave out is still shown
        // from its table row, and only one with no row at all is skipped.
        if (!DataManager::Animals().Contains(id) && !DataManager::Skills().Contains(id)) {
            engine::Log::Error("PopupGotcha: chest " + std::to_string(mChestData.ID) + " gives card " + std::to_string(id) +
                               ", which no table has; it is not shown");
            continue;
        }
        if (!mChestData.Cards.contains(id))
            engine::Log::Warning("PopupGotcha: card " + std::to_string(id) + " is shown from its table row");
        cards.push_back(std::make_shared<CardData>(id, count));
    }
    // Lowest grade first, so the best cards come last. The stable sort keeps cards of equal grade
    // in the order they were collected: grades 3, 1, 3 become 1, 3, 3 with the two 3s unswapped.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return a->GradeType() < b->GradeType(); });
    return cards;
}

// Serves both the opening and a repeated purchase, so it resets all progress: counters, response,
// buttons and preview. Slots still on show are not touched here; a repeated purchase has to call
// ReturnSlots first.
void PopupGotcha::RefreshDatas(const ChestData& chest, int storeId, std::shared_ptr<ResponseGetChargeChest> response) {
    const UserManager* model = UserManager::Instance.Get();
    // Opening all at once is offered only when the tutorial has gone past CreateGift; without a
    // user model it stays hidden.
    const bool openAll = model && static_cast<int>(model->TutorialStep) > static_cast<int>(TutorialStep::CreateGift);
    if (auto* all = mObj_OpenAll.Get()) all->SetActive(openAll);

    // The reveal works on this copy, since OnClickOpenItems sets its gold and gems to 0 as they
    // are shown.
    mChestData = chest;
    mCurrentIndex = 0;
    mCurrentCardIndex = 0;
    mStoreID = storeId;
    mResponse = std::move(response);
    mResponseApplied = false;

    const ChestProto* row = DataManager::Chests().Find(chest.ID);
    if (!row) engine::Log::Error("PopupGotcha: no chest row " + std::to_string(chest.ID) + "; its picture is not shown");
    for (auto* slot : {mGlowSlot.Get(), mParticleSlot.Get()})
        if (slot) slot->Setup(row ? row->ChestType : ChestType::Star);
    if (auto* buy = BuyButton()) buy->SetActive(false);
    if (auto* close = mObj_Close.Get()) close->SetActive(false);

    mCardList = CardsToReveal();
    // Gold and gems count as one reward each whatever the amount, and each card entry as one: 500
    // gold, no gems and three cards make 4 taps. This must agree with the branches of
    // OnClickOpenItems, or the end would come too early or after empty slots.
    mMaxIndex = (chest.GetGold > 0 ? 1 : 0) + (chest.GetFreeCash > 0 ? 1 : 0) + static_cast<int>(mCardList.size());

    const ResourceManager* resources = ResourceManager::Instance.Get();
    SetPreview(true, resources ? resources->EmptyGradeBG : std::string());

    if (mStoreID > 0) {
        const StoreProto* store = DataManager::Stores().Find(mStoreID);
        if (auto* price = mText_Gem.Get()) price->text = store ? store->Price.str() : std::string();
        if (!store) engine::Log::Error("PopupGotcha: no store row " + std::to_string(mStoreID) + " to buy again");
    }
    if (row)
        if (auto* pot = mImage_Pot.Get())
            ExtensionComponents::LoadImageAsync(this, pot, row->BundleName, row->ResourceName);

    // A chest with nothing to show would leave no way out: its end comes at once.
    if (mMaxIndex == 0) {
        SetPreview(false);
        if (auto* all = mObj_OpenAll.Get()) all->SetActive(false);
        // Besides showing the close button, this applies the response, which would otherwise wait
        // for a last tap that cannot come.
        OnOffButtons(true);
    }
}

void PopupGotcha::SetPreview(bool shown, const std::string& sprite) {
    auto* preview = mImage_PreviewCard.Get();
    if (!preview) return;
    preview->gameObject().SetActive(shown);
    if (shown) preview->sprite = sprite;
}

// Reuses a slot put back by ReturnSlots before making a new one. A pooled slot may have been
// destroyed since, so dead references are dropped on the way. New slots go beside the hidden model
// slot, or straight under the popup if that is missing. The result can be null, and the caller
// goes on without a slot.
GotchaRewardSlot* PopupGotcha::TakeSlot() {
    while (!mQueue_Slots.empty()) {
        engine::Ref<GotchaRewardSlot> pooled = mQueue_Slots.front();
        mQueue_Slots.pop_front();
        if (pooled) return pooled.Get();
    }
    auto* model = mTemponarySlot.Get();
    engine::Transform* area = model ? model->transform().Parent() : nullptr;
    engine::GameObject* parent = area ? &area->gameObject() : nullptr;
    auto copy = engine::Instantiate(engine::Resources::Load(StoreTemplates::GOTCHA_REWARD_SLOT), parent ? parent : &gameObject());
    return copy ? copy->GetComponent<GotchaRewardSlot>() : nullptr;
}

namespace {
// Rows from the top of the slot area, in the order the rewards were shown.
void PlaceSlot(GotchaRewardSlot& slot, int index) {
    auto* rect = slot.GetComponent<engine::RectTransform>();
    if (!rect) return;
    constexpr int perRow = StoreTemplates::GOTCHA_SLOTS_PER_ROW;
    // Centres the columns around 0. Were perRow 4, index 5 would be in column 1 of the second row:
    // 1 - 1.5 gives -0.5, so x is -75 and y is 190 - 190 = 0.
    const float column = static_cast<float>(index % perRow) - (perRow - 1) / 2.0f;
    rect->SetAnchoredPosition({column * 150.0f, 190.0f - static_cast<float>(index / perRow) * 190.0f});
}
}  // namespace

// Shows exactly one reward and moves on by one. Progress does not depend on the slot: if none
// could be made the reward is still counted, so the reveal always reaches its end.
void PopupGotcha::OnClickOpenItems() {
    if (mCurrentIndex >= mMaxIndex) return;
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayUISound(EffectSoundType::GotChaGetItem);
    GotchaRewardSlot* slot = TakeSlot();
    if (slot) {
        slot->gameObject().SetActive(true);
        slot->transform().SetAsLastSibling();
        // The slot is placed before it joins the queue, so the queue's size is its zero-based
        // index.
        PlaceSlot(*slot, static_cast<int>(mQueue_AliveSlots.size()));
        mQueue_AliveSlots.emplace_back(slot);
    }

    bool goldShown = false;
    if (mChestData.GetGold > 0) {
        if (slot) slot->Setup(RewardItemType::Gold, mChestData.GetGold, nullptr);
        // Setting the amount to 0 marks the gold as shown and lets the next tap fall through to
        // gems or cards. Only the popup's copy changes, not the response.
        mChestData.GetGold = 0;
        goldShown = true;
    } else if (mChestData.GetFreeCash > 0) {
        if (slot) slot->Setup(RewardItemType::Gem, mChestData.GetFreeCash, nullptr);
        mChestData.GetFreeCash = 0;
    } else if (mCurrentCardIndex < static_cast<int>(mCardList.size())) {
        if (slot) slot->Setup(RewardItemType::Card, 0, mCardList[mCurrentCardIndex]);
        ++mCurrentCardIndex;
    }

    ++mCurrentIndex;
    const bool end = mCurrentIndex >= mMaxIndex;
    OnOffButtons(end);
    if (end)
        if (auto* all = mObj_OpenAll.Get()) all->SetActive(false);

    const ResourceManager* resources = ResourceManager::Instance.Get();
    // The preview announces the next reward, not the one just shown. Gold with gems still to come
    // gets the empty backing, a waiting card gets the backing of its grade, and nothing left hides
    // the picture.
    if (goldShown && mChestData.GetFreeCash > 0) {
        SetPreview(true, resources ? resources->EmptyGradeBG : std::string());
    } else if (mCurrentCardIndex < static_cast<int>(mCardList.size())) {
        GradeType grade = mCardList[mCurrentCardIndex]->GradeType();
        SetPreview(true, resources ? resources->GradeBGs[grade] : std::string());
    } else {
        SetPreview(false);
    }
}

void PopupGotcha::OnOffButtons(bool end) {
    if (auto* buy = BuyButton()) buy->SetActive(end && mStoreID > 0 && DataManager::Stores().Contains(mStoreID));
    if (auto* close = mObj_Close.Get()) close->SetActive(end);
    // The flag is set before Apply and cleared only when RefreshDatas loads a chest, so each
    // response is applied once even if the end state is entered again.
    if (end && mResponse && !mResponseApplied) {
        mResponseApplied = true;
        mResponse->Apply();
    }
}

// The button is found as the parent of its price text, so that text has to stay a direct child of
// the button.
engine::GameObject* PopupGotcha::BuyButton() const {
    auto* price = mText_Gem.Get();
    auto* parent = price ? price->transform().Parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

void PopupGotcha::OnClickOpenAll() {
    if (auto* all = mObj_OpenAll.Get()) all->SetActive(false);
    // An earlier run is stopped first, so two runs cannot both reveal rewards in the same frame.
    StopCoroutine(mOpenAll);
    mOpenAll = StartCoroutine(CoOpenAll(engine::Ref<PopupGotcha>(this)));
}

// Reveals one reward per frame. The popup is checked again after every wait, since it may be
// destroyed in between, and the loop ends because each call raises mCurrentIndex.
engine::Routine PopupGotcha::CoOpenAll(engine::Ref<PopupGotcha> self) {
    while (self && self->mCurrentIndex < self->mMaxIndex) {
        self->OnClickOpenItems();
        co_await engine::NextFrame();
    }
}

void PopupGotcha::OnClickBuy() {
    // One purchase at a time: taps are ignored while the last request is still under way.
    if (!mBuy.IsDone()) return;
    mBuy = StartCoroutine(CoWaitBuyChest(engine::Ref<PopupGotcha>(this), mStoreID));
}

namespace {
// Only Mega, Magic and Giant chests are reported; a store row of another kind, or one whose chest
// has no table row, logs nothing.
void LogBuyAgain(const StoreProto& store) {
    const ChestProto* chest = DataManager::Chests().Find(store.ChestID);
    if (!chest) return;
    switch (chest->ChestType) {
        case ChestType::Mega: AnalyticsHelper::LogBuyMegaPot(); break;
        case ChestType::Magic: AnalyticsHelper::LogBuyMagicPot(); break;
        case ChestType::Giant: AnalyticsHelper::LogBuyGiantPot(); break;
        default: break;
    }
}
}  // namespace

engine::Routine PopupGotcha::CoWaitBuyChest(engine::Ref<PopupGotcha> self, int storeId) {
    const StoreProto* store = DataManager::Stores().Find(storeId);
    auto price = store ? WholePrice(store->Price) : std::nullopt;
    if (!price) {
        // Offered only for a row with a whole gem price; nothing is sent otherwise.
        engine::Log::Error("PopupGotcha: store row " + std::to_string(storeId) + " has no whole gem price to buy again");
        co_return;
    }
    // Checked before anything is sent, so a player short of gems gets a toast at once and the
    // finished reveal stays on show.
    if (ExtensionComponents::IsNotEnoughCurrency(*price, CurrencyType::Gem)) {
        ShowStoreToast(StringConstants::ERR_NOT_ENOUGH_GEM);
        co_return;
    }
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestGetChargeChest, ResponseGetChargeChest>(RequestGetChargeChest(storeId), true);
    co_await request;
    if (!self || !request->IsSucceeded || !request->Result) co_return;
    LogBuyAgain(*store);
    // The slots go back before the new chest is loaded. PlaceSlot counts from the slots alive, so
    // the new rewards would otherwise be laid out after the old ones.
    self->ReturnSlots();
    self->RefreshDatas(request->Result->Chest, storeId, request->Result);
}

// Slots are hidden and pooled, not destroyed, ready for TakeSlot; any destroyed in the meantime
// are left out of the pool.
void PopupGotcha::ReturnSlots() {
    while (!mQueue_AliveSlots.empty()) {
        engine::Ref<GotchaRewardSlot> slot = mQueue_AliveSlots.front();
        mQueue_AliveSlots.pop_front();
        if (!slot) continue;
        slot->gameObject().SetActive(false);
        mQueue_Slots.push_back(slot);
    }
}

void PopupGotcha::Close() {
    WindowBase::Close();
    // The run of CoOpenAll is stopped before the slots are returned, as it would otherwise go on
    // taking slots and revealing rewards in the closed window.
    StopCoroutine(mOpenAll);
    ReturnSlots();
    if (auto result = std::move(mResult)) result->Done();
}
