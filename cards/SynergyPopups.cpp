/*
 * Lets the player put a synergy's members into a deck, and shows which synergies a deck completes.
 * Both popups work on the decks held in UserManager: PopupSetSynergy writes into the live deck at
 * each accepted press and leaves the saving to Close, while PopupApplySynergy only reads it. In
 * the first, a member must be chosen through OnClickChangeCard before OnClickDeckCard accepts a
 * place. In the second, OpenPopup fills mSynergies, and an icon's index picks the row that
 * ApplySynergySlot shows. The click handlers are bound once in Awake, by position in the control
 * arrays.
 */
#include "cards/SynergyPopups.h"

#include <algorithm>
#include <string>

#include "backend/DeckSave.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "cards/SynergySlot.h"
#include "cards/SynergyText.h"
#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"

namespace {

// The pointer leads into the player's card map, so it is for use at once; what a slot is given
// comes from OwnedCopy.
const CardData* Owned(int id) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto found = model->HasCard.find(id);
    return found == model->HasCard.end() ? nullptr : &found->second;
}

// The slot gets a record of its own, which later changes to the player's cards do not touch. A
// card the player lacks gives null, which the callers turn into an empty slot.
std::shared_ptr<const CardData> OwnedCopy(int id) {
    const CardData* card = Owned(id);
    return card ? std::make_shared<const CardData>(*card) : nullptr;
}

// The deck of `team`, or team 0's when the player lacks it.
std::vector<int>* DeckOf(int team) {
    // The pointer leads to the model's own deck, not a copy: a write through it changes the
    // player's deck at once. It is null without a player, or when team 0 is missing too.
    UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto deck = model->Decks.find(team);
    if (deck == model->Decks.end()) deck = model->Decks.find(0);
    return deck == model->Decks.end() ? nullptr : &deck->second;
}

template <typename C>
void BindIndexed(const std::vector<engine::Ref<C>>& controls, engine::Component* owner, std::function<void(int)> call) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* button = controls[i] ? controls[i]->gameObject().template GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // The calls bound in Awake hold a plain `this`, so this ref is checked before each one; a
        // press after the owner is gone does nothing.
        engine::Ref<engine::Component> alive(owner);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([alive, call, index] {
            if (alive) call(index);
        });
    }
}

void Toast(int id) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id);
}

}  // namespace

void PopupSetSynergy::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mDeckCards = FindControlArray<CardSlot>(root, "DeckCards");
    mChangeCards = FindControlArray<CardSlot>(root, "ChangeCards");
    mObj_Selected.clear();
    // One mark for each member slot, null where none is found, so that a mark and its slot share
    // the same index.
    for (std::size_t i = 0; i < mChangeCards.size(); ++i)
        mObj_Selected.push_back(FindControlRef(root, "Obj_Selected_" + std::to_string(i)));
    BindIndexed(mDeckCards, this, [this](int i) { OnClickDeckCard(i); });
    BindIndexed(mChangeCards, this, [this](int i) { OnClickChangeCard(i); });
}

int PopupSetSynergy::ShownTeam() const {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    const int team = save ? save->LastedSelectTeamIndex : 0;
    const UserManager* model = UserManager::Instance.Get();
    // Applies the same fallback to team 0 as DeckOf, so the number returned names the deck that is
    // really shown.
    return model && model->Decks.count(team) ? team : 0;
}

PopupSetSynergy::Result PopupSetSynergy::OpenPopup(const SynergyProto& proto) {
    Open();
    // A copy, since the later presses read the member ids from it long after the caller's row was
    // passed in.
    mProto = proto;
    // Drops a choice left from the last opening, which would point into another synergy's members.
    OnClickChangeCard(-1);
    const std::vector<int>* deck = DeckOf(ShownTeam());
    for (std::size_t j = 0; j < mDeckCards.size(); ++j) {
        auto* slot = mDeckCards[j].Get();
        if (!slot) continue;
        // A deck may be shorter than the row of slots: with 3 cards and 5 slots, places 3 and 4
        // get id 0 and are shown empty.
        const int id = deck && j < deck->size() ? (*deck)[j] : 0;
        auto card = id != 0 ? OwnedCopy(id) : nullptr;
        slot->SetupData(CardSlotType::SetSynergy, card, card != nullptr);
    }
    for (std::size_t i = 0; i < mChangeCards.size(); ++i) {
        auto* slot = mChangeCards[i].Get();
        if (!slot) continue;
        // Slots beyond the synergy's members are hidden, so a synergy of 3 shows slots 0 to 2
        // only.
        const bool member = i < proto.CardIDs.size();
        slot->gameObject().SetActive(member);
        if (!member) continue;
        auto card = OwnedCopy(proto.CardIDs[i]);
        slot->SetupData(CardSlotType::SetSynergy, card, card != nullptr);
    }
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSetSynergy::OnClickChangeCard(int index) {
    mLastSelectedIndex = index;
    mIsSelected = index != -1;
    for (std::size_t i = 0; i < mObj_Selected.size(); ++i)
        if (mObj_Selected[i]) mObj_Selected[i]->SetActive(static_cast<int>(i) == index);
}

void PopupSetSynergy::OnClickDeckCard(int index) {
    // The index is also checked against the members, because there can be more slots than the
    // synergy has cards.
    if (!mIsSelected || mLastSelectedIndex < 0 || mLastSelectedIndex >= static_cast<int>(mProto.CardIDs.size())) {
        Toast(StringConstants::SELECT_CARD_FIRST);
        return;
    }
    std::vector<int>* deck = DeckOf(ShownTeam());
    const int id = mProto.CardIDs[mLastSelectedIndex];
    if (!deck || index < 0 || index >= static_cast<int>(mDeckCards.size())) return;
    // A card may stand in a deck only once. The choice is kept after this toast, so the player can
    // pick another member or try again.
    if (std::find(deck->begin(), deck->end(), id) != deck->end()) {
        Toast(StringConstants::ALREADY_SET_CARD);
        return;
    }
    auto card = OwnedCopy(id);
    if (!card) {
        engine::Log::Warning("PopupSetSynergy: the player does not hold member " + std::to_string(id));
        return;
    }
    // Pads a short deck with 0, the id of an empty place, so the write below stays in range. A
    // deck of 3 with place 4 pressed grows to 5, and place 3 stays empty.
    if (deck->size() < mDeckCards.size()) deck->resize(mDeckCards.size(), 0);
    (*deck)[index] = id;
    if (auto* slot = mDeckCards[index].Get()) slot->SetupData(CardSlotType::TeamSetting, card, true);
    // The choice is used up: the next place needs a newly chosen member.
    OnClickChangeCard(-1);
    mIsChange = true;
}

void PopupSetSynergy::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
    // The deck was already changed in the model, so this only passes it on. Several changes in one
    // opening lead to one save, and an opening without changes to none.
    if (mIsChange)
        if (auto* saver = DeckSave::Of()) saver->Save();
    mIsChange = false;
}

int ApplySynergySlot::GetBuffIndex(const SynergyProto& proto) { return SynergySlot::GetBuffIndex(proto); }

void ApplySynergySlot::Setup(const SynergyProto* proto) {
    if (!proto) return;
    if (auto* icon = mImage_Icon.Get()) {
        // Stops the load for the synergy shown before, which could otherwise finish late and put
        // its icon over the new one.
        StopCoroutine(mIconLoad);
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, proto->IconName);
    }
    for (std::size_t i = 0; i < mCardSlot.size(); ++i) {
        auto* slot = mCardSlot[i].Get();
        if (!slot) continue;
        slot->gameObject().SetActive(true);
        if (i < proto->CardIDs.size()) {
            auto card = OwnedCopy(proto->CardIDs[i]);
            slot->SetupData(CardSlotType::SynergySetting, card, card != nullptr);
        } else {
            slot->SetupData(CardSlotType::SynergySetting, nullptr, false);
            slot->gameObject().SetActive(false);
        }
    }
    const int tier = GetBuffIndex(*proto);
    if (auto* text = mText_Name.Get()) text->text = StringTable::GetString(proto->Name);
    // Tiers count from 0 but are shown from 1, so tier 0 reads as level 1.
    if (auto* text = mText_CurrentLevel.Get())
        text->text = StringTable::GetStringFormatKey(StringConstants::LV_WITH_COMMA, std::to_string(tier + 1));
    if (auto* text = mText_CurrentDesc.Get()) text->text = SynergyBuffText(*proto, tier);
}

void PopupApplySynergy::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mImage_ApplySynergies = FindControlArray<engine::Image>(root, "Image_ApplySynergies");
    mSynergySlot = FindControl<ApplySynergySlot>(root, "SynergySlot");
    BindIndexed(mImage_ApplySynergies, this, [this](int i) { OnClickSynergy(i); });
}

PopupApplySynergy::Result PopupApplySynergy::OpenPopup(const SynergyProto& proto, int team) {
    Open();
    mSynergies.clear();
    for (auto& icon : mImage_ApplySynergies)
        if (icon) icon->gameObject().SetActive(false);
    // Without a deck no member is counted, so the list stays empty while the given synergy is
    // still shown in detail.
    const std::vector<int>* deck = DeckOf(team);
    for (const auto& [id, row] : DataManager::Synergies()) {
        const auto inDeck = std::count_if(row.CardIDs.begin(), row.CardIDs.end(), [deck](int member) {
            return deck && std::find(deck->begin(), deck->end(), member) != deck->end();
        });
        // All members must be in the deck: 2 of 3 is not enough. A row without members is left out
        // first, since 0 of 0 would count as complete.
        if (!row.CardIDs.empty() && inDeck == static_cast<long>(row.CardIDs.size())) mSynergies.push_back(row);
    }
    // Rows beyond the number of icons stay in mSynergies but cannot be pressed. Icon i always
    // stands for row i, which OnClickSynergy relies on.
    for (std::size_t i = 0; i < mSynergies.size() && i < mImage_ApplySynergies.size(); ++i) {
        auto* icon = mImage_ApplySynergies[i].Get();
        if (!icon) continue;
        icon->gameObject().SetActive(true);
        ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, mSynergies[i].IconName);
    }
    if (auto* slot = mSynergySlot.Get()) slot->Setup(&proto);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupApplySynergy::OnClickSynergy(int index) {
    if (index < 0 || index >= static_cast<int>(mSynergies.size())) return;
    if (auto* slot = mSynergySlot.Get()) slot->Setup(&mSynergies[index]);
}

void PopupApplySynergy::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
