/*
 * Carries a merge from the choice of cards to the reveal. List clicks fill two slots, and
 * mLastSelectedDatas mirrors their cards so that the list can ask through IsChosen which ones to
 * mark. Count, price and need texts are written together by SetCount, which the grade, card and
 * count buttons go through. OnClickSynthesis checks the pair and the price and starts
 * CoWaitSynthesis, which plays the animation, sends the request, shows the result, applies the
 * answer and starts over through OnClickSort.
 */
#include "cards/CardSettingSynthesisDialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "backend/ExtensionComponents.h"
#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "cards/PopupSynthesisResult.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GlobalPopupManager.h"
#include "framework/InterfaceAnimation.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"

namespace {
// Pieces each of the two cards gives up for one merge. The default of 0 stands for a grade that
// does not merge, so a caller must test for it before dividing, as OnClickMax does.
int PiecesPerMerge(GradeType grade) {
    const GameSettingProto& settings = DataManager::GameSettings();
    switch (grade) {
        case GradeType::Normal: return settings.SynthesisNormalCount;
        case GradeType::Rare: return settings.SynthesisRareCount;
        case GradeType::Unique: return settings.SynthesisUniqueCount;
        default: return 0;
    }
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void Toast(int id) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(id);
}
}  // namespace

void CardSettingSynthesisDialog::Awake() {
    CardSettingDialogBase::Awake();
    engine::GameObject& root = gameObject();
    mFirstSlot = FindControl<CardSlot>(root, "FirstSlot");
    mSecondSlot = FindControl<CardSlot>(root, "SecondSlot");
    mFirstSlotEffect = FindControlRef(root, "FirstSlotEffect");
    mSecondSlotEffect = FindControlRef(root, "SecondSlotEffect");
    mSetupComplete = FindControlArray<engine::Animator>(root, "SetupComplete");
    mText_FirstNeedCount = FindControl<engine::Text>(root, "Text_FirstNeedCount");
    mText_SecondNeedCount = FindControl<engine::Text>(root, "Text_SecondNeedCount");
    mScrollView = FindControl<PopupCardSettingScrollView>(root, "ScrollView");
    mText_Collection = FindControl<engine::Text>(root, "Text_Collection");
    mButtonSort = FindControl<ButtonSort>(root, "ButtonSort");
    // The bar's price: each card slot has a price text of its own, found first by name alone.
    if (auto* bar = FindControlObject(root, BAR_NAME)) mText_Price = FindControl<engine::Text>(*bar, "Text_Price");
    mAnim_DoSynthesis = FindControl<engine::Animator>(root, "Anim_DoSynthesis");
    mText_SweepCount = FindControl<engine::Text>(root, "Text_SweepCount");

    // The callbacks keep a handle instead of this and look the tab up on each call, so a click
    // that arrives after the tab is destroyed does nothing.
    engine::Ref<CardSettingSynthesisDialog> self(this);
    if (auto* list = mScrollView.Get()) {
        list->IsSelectedFunc = [self](const CardData& card) { return self && self->IsChosen(card.ID); };
        list->OnCardClick.AddListener([self](const CardData& card, int) {
            if (auto* tab = self.Get()) tab->OnClickListCard(card);
        });
    }
    if (auto* sort = mButtonSort.Get())
        sort->SetupAction([self] {
            if (auto* tab = self.Get()) tab->OnClickSort();
        });
    if (mFirstSlot) mFirstCardRect = engine::Ref<engine::RectTransform>(mFirstSlot->GetComponent<engine::RectTransform>());
    if (mSecondSlot) mSecondCardRect = engine::Ref<engine::RectTransform>(mSecondSlot->GetComponent<engine::RectTransform>());
    // The resting places are read here, before a merge animation can move the slots;
    // RestorePositions puts the slots back to these values.
    if (mFirstCardRect) mFirstPos = mFirstCardRect->AnchoredPosition();
    if (mSecondCardRect) mSecondPos = mSecondCardRect->AnchoredPosition();
}

void CardSettingSynthesisDialog::Open() {
    CardSettingDialogBase::Open();
    OnClickSort();
}

void CardSettingSynthesisDialog::Close() { CardSettingDialogBase::Close(); }

GradeType CardSettingSynthesisDialog::Grade() const {
    return static_cast<GradeType>(mButtonSort ? mButtonSort->CurrentIndex : 0);
}

int CardSettingSynthesisDialog::GetNeedCount(GradeType grade) const { return PiecesPerMerge(grade) * mCurrentMergeCount; }

bool CardSettingSynthesisDialog::UnitPrice(int& price) const {
    const auto& gold = DataManager::GameSettings().SynthesisNeedGold;
    const int grade = static_cast<int>(Grade());
    // The grade indexes the gold table directly. Outside the table the price is 0 and the result
    // false, which lets OnClickSynthesis tell a missing price from a merge that costs nothing.
    price = grade >= 0 && grade < static_cast<int>(gold.size()) ? gold[grade] : 0;
    return grade >= 0 && grade < static_cast<int>(gold.size());
}

bool CardSettingSynthesisDialog::IsChosen(int id) const {
    return std::any_of(mLastSelectedDatas.begin(), mLastSelectedDatas.end(), [id](const CardData& c) { return c.ID == id; });
}

void CardSettingSynthesisDialog::Unchoose(int id) {
    std::erase_if(mLastSelectedDatas, [id](const CardData& c) { return c.ID == id; });
}

bool CardSettingSynthesisDialog::Filled(const engine::Ref<CardSlot>& slot) const {
    return slot && slot->IsActive() && slot->Data();
}

// Clears only what the slot shows. The caller takes the card out of mLastSelectedDatas, and must
// do so first if it reads the id from the slot, because the data is gone afterwards.
void CardSettingSynthesisDialog::EmptySlot(engine::Ref<CardSlot>& slot, engine::Ref<engine::GameObject>& effect,
                                           engine::Ref<engine::Text>& need) {
    if (slot) slot->SetupData(CardSlotType::TeamSetting, nullptr, false);
    if (effect) effect->SetActive(false);
    Write(need, "");
}

void CardSettingSynthesisDialog::ShowIn(engine::Ref<CardSlot>& slot, const CardData& card) {
    if (slot) slot->SetupData(CardSlotType::TeamSetting, std::make_shared<const CardData>(card), true);
}

// Stops the animation that runs while both slots are filled. The rotation is zeroed as well, so an
// object stopped in mid-turn does not stay tilted.
void CardSettingSynthesisDialog::ResetSetupComplete() {
    for (auto& anim : mSetupComplete) {
        if (!anim) continue;
        anim->SetEnabled(false);
        anim->gameObject().transform().localRotation = 0;
    }
}

void CardSettingSynthesisDialog::RefreshNeedTexts() {
    const std::string need =
        StringTable::GetStringFormatKey(StringConstants::REQUIRED_COUNT, std::to_string(GetNeedCount(Grade())));
    if (Filled(mFirstSlot)) Write(mText_FirstNeedCount, need);
    if (Filled(mSecondSlot)) Write(mText_SecondNeedCount, need);
}

// Count and price change together here, so the texts cannot drift from them: at 500 gold per
// merge, a count of 3 shows 1500. The range and the cards' pieces are not checked; that is left to
// the callers.
void CardSettingSynthesisDialog::SetCount(int count) {
    mCurrentMergeCount = count;
    int unit = 0;
    UnitPrice(unit);
    mCurrentPrice = unit * count;
    Write(mText_Price, std::to_string(mCurrentPrice));
    Write(mText_SweepCount, std::to_string(mCurrentMergeCount));
    RefreshNeedTexts();
}

void CardSettingSynthesisDialog::OnClickSort() {
    mLastSelectedDatas.clear();
    ResetSetupComplete();
    EmptySlot(mFirstSlot, mFirstSlotEffect, mText_FirstNeedCount);
    EmptySlot(mSecondSlot, mSecondSlotEffect, mText_SecondNeedCount);
    SetCount(1);
    if (auto* list = mScrollView.Get()) {
        list->SortByGrade(static_cast<int>(Grade()));
        list->UpdateSelection();
    }
}

// An unchosen card goes to the first slot if that is empty, else to the second, else in place of
// the first; a chosen card is taken out again. With 5 and 8 in the slots, clicking 12 leaves 12
// and 8, and clicking 8 then leaves 12 alone.
void CardSettingSynthesisDialog::OnClickListCard(const CardData& card) {
    if (!IsChosen(card.ID)) {
        mLastSelectedDatas.push_back(card);
        if (!Filled(mFirstSlot)) {
            ShowIn(mFirstSlot, card);
            if (mFirstSlotEffect) mFirstSlotEffect->SetActive(true);
        } else if (Filled(mSecondSlot)) {
            // The old id must be read before ShowIn replaces the slot's data; otherwise the new
            // card would be unchosen and the old one would stay marked.
            Unchoose(mFirstSlot->Data()->ID);
            ShowIn(mFirstSlot, card);
            if (mFirstSlotEffect) mFirstSlotEffect->SetActive(false);
        } else {
            ShowIn(mSecondSlot, card);
            if (mSecondSlotEffect) mSecondSlotEffect->SetActive(true);
        }
        if (Filled(mFirstSlot) && Filled(mSecondSlot))
            for (auto& anim : mSetupComplete)
                if (anim) anim->SetEnabled(true);
    } else {
        const bool first = Filled(mFirstSlot) && mFirstSlot->Data()->ID == card.ID;
        Unchoose(card.ID);
        if (first) EmptySlot(mFirstSlot, mFirstSlotEffect, mText_FirstNeedCount);
        else EmptySlot(mSecondSlot, mSecondSlotEffect, mText_SecondNeedCount);
        ResetSetupComplete();
    }
    // A new pair starts at one merge, within the pieces of both cards.
    SetCount(1);
    if (auto* list = mScrollView.Get()) list->UpdateSelection();
}

// A click on a slot itself takes its card out; index 0 is the first slot and any other value the
// second. The id is taken from the slot before EmptySlot clears it.
void CardSettingSynthesisDialog::OnClickSetCard(int index) {
    SetCount(1);
    auto& slot = index == 0 ? mFirstSlot : mSecondSlot;
    if (!Filled(slot)) return;
    Unchoose(slot->Data()->ID);
    if (index == 0) EmptySlot(mFirstSlot, mFirstSlotEffect, mText_FirstNeedCount);
    else EmptySlot(mSecondSlot, mSecondSlotEffect, mText_SecondNeedCount);
    ResetSetupComplete();
    if (auto* list = mScrollView.Get()) list->UpdateSelection();
}

void CardSettingSynthesisDialog::OnClickMin() {
    if (!Filled(mFirstSlot) || !Filled(mSecondSlot)) return;
    SetCount(1);
}

void CardSettingSynthesisDialog::OnClickMinus() {
    if (!Filled(mFirstSlot) || !Filled(mSecondSlot)) return;
    const int per = PiecesPerMerge(mFirstSlot->Data()->GradeType());
    const int count = std::max(mCurrentMergeCount - 1, 1);
    if (mFirstSlot->Data()->CardPiece < per * count || mSecondSlot->Data()->CardPiece < per * count) return;
    SetCount(count);
}

void CardSettingSynthesisDialog::OnClickPlus() {
    if (!Filled(mFirstSlot) || !Filled(mSecondSlot)) return;
    const int per = PiecesPerMerge(mFirstSlot->Data()->GradeType());
    // The step is capped first and then checked against both cards: at 10 pieces per merge with 25
    // and 40 pieces, going from 2 to 3 needs 30, so the count stays 2. At the cap the same count
    // is set again.
    const int count = std::min(mCurrentMergeCount + 1, MAX_MERGE_COUNT);
    if (mFirstSlot->Data()->CardPiece < per * count || mSecondSlot->Data()->CardPiece < per * count) return;
    SetCount(count);
}

void CardSettingSynthesisDialog::OnClickMax() {
    if (!Filled(mFirstSlot) || !Filled(mSecondSlot)) return;
    const int per = PiecesPerMerge(mFirstSlot->Data()->GradeType());
    // The scarcer card decides: 47 and 120 pieces at 10 per merge give min(4, 12, 9) = 4. The
    // result is 0 for a card with too few pieces or a grade that does not merge, and
    // OnClickSynthesis then refuses to start.
    const int count = per <= 0 ? 0
                               : std::min({mFirstSlot->Data()->CardPiece / per, mSecondSlot->Data()->CardPiece / per,
                                           MAX_MERGE_COUNT});
    SetCount(count);
}

void CardSettingSynthesisDialog::OnClickSynthesis() {
    if (!Filled(mFirstSlot) || !Filled(mSecondSlot)) {
        Toast(StringConstants::SETUP_SYNTHESIS_TARGETS);
        return;
    }
    int unit = 0;
    if (!UnitPrice(unit)) {
        engine::Log::Warning("merge tab: no merge price for grade " + std::to_string(static_cast<int>(Grade())));
        Toast(StringConstants::ERR_CANT_SYNTHESIS);
        return;
    }
    // mMerge stays unfinished while the coroutine waits for a popup, the animation or the backend,
    // so a second press cannot start a second merge.
    if (IsMerging() || mCurrentMergeCount < 1) return;
    mMerge = StartCoroutine(CoWaitSynthesis(engine::Ref<CardSettingSynthesisDialog>(this)));
}

void CardSettingSynthesisDialog::RestorePositions() {
    if (mFirstCardRect) mFirstCardRect->SetAnchoredPosition(mFirstPos);
    if (mSecondCardRect) mSecondCardRect->SetAnchoredPosition(mSecondPos);
}

// Static, with the tab passed as a handle: the tab can be destroyed during a wait, so self is
// tested after one before its members are touched again.
engine::Routine CardSettingSynthesisDialog::CoWaitSynthesis(engine::Ref<CardSettingSynthesisDialog> self) {
    // Checked before anything is animated or sent. The merge ends here whatever the player
    // answers, and has to be started again with a new press.
    if (ExtensionComponents::IsNotEnoughCurrency(self->mCurrentPrice, CurrencyType::Gold)) {
        auto* popups = GlobalPopupManager::Instance.Get();
        if (!popups) co_return;
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GOLD_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        if (answer->Value) EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0);
        co_return;
    }
    self->ResetSetupComplete();
    if (auto* anim = self->mAnim_DoSynthesis.Get()) {
        self->LockInput();
        co_await ExtensionComponents::StartUIAnimation(self.Get(), anim);
        if (!self) co_return;
        self->UnlockInput();
    }
    if (!self->Filled(self->mFirstSlot) || !self->Filled(self->mSecondSlot)) co_return;
    // Copies, because the slots can be given other data while the request is under way, and the
    // popup needs the cards that were sent.
    const CardData first = *self->mFirstSlot->Data(), second = *self->mSecondSlot->Data();
    auto request = LobbyCalls::Send<RequestDoSynthesis, ResponseDoSynthesis>(
        RequestDoSynthesis(first.ID, second.ID, self->mCurrentMergeCount), true);
    co_await request;
    if (!self) co_return;
    if (!LobbyCalls::Succeeded(request)) {
        self->RestorePositions();   // the network layer has shown its popup
        co_return;
    }
    const ResponseDoSynthesis& answer = *request->Result;
    std::vector<CardData> results;
    // Revealed in the answer's order, not by card id.
    for (const auto& [id, count] : answer.GetCards.Entries) {
        auto card = answer.Cards.find(id);
        // An id without card data cannot be shown, so it is logged and left out of the reveal
        // while the rest goes on.
        if (card == answer.Cards.end()) {
            engine::Log::Warning("merge tab: card " + std::to_string(id) + " obtained but not in the answer's cards");
            continue;
        }
        results.push_back(card->second);
    }
    auto material = [&answer](const CardData& card) {
        auto found = answer.Cards.find(card.ID);
        return found == answer.Cards.end() ? card : found->second;
    };
    if (self->mFirstSlot) self->mFirstSlot->gameObject().SetActive(false);
    if (self->mSecondSlot) self->mSecondSlot->gameObject().SetActive(false);
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* popup = registry ? registry->PopupSynthesisResult() : nullptr) {
        auto closed = popup->OpenPopup(material(first), material(second), std::move(results));
        co_await closed;
        if (!self) co_return;
    }
    if (self->mFirstSlot) self->mFirstSlot->gameObject().SetActive(true);
    if (self->mSecondSlot) self->mSecondSlot->gameObject().SetActive(true);
    // The answer is applied before OnClickSort, so the list is sorted anew after the model has
    // changed and not before.
    co_await LobbyCalls::CoApply(request->Result);
    if (!self) co_return;
    self->RestorePositions();
    self->OnClickSort();
}
