// Opening the card popup in its two forms, its three lists, browsing, sorting, the use and help
// buttons and closing.
#include "cards/PopupUpgradeAndInfo.h"

#include "backend/UserManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "lobby/TutorialManager.h"

namespace {
// A control the template lacks leaves an empty Ref, and these helpers then do nothing, so callers
// need no test of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
// Searches below one panel instead of the whole popup because names repeat: "AttackRange" exists
// under both the attacker and the helper panel. A missing panel gives an empty Ref.
engine::Ref<engine::Text> TextUnder(engine::GameObject* panel, const char* name) {
    return panel ? FindControl<engine::Text>(*panel, name) : engine::Ref<engine::Text>();
}
// The card id at a deck position; 0 for an empty place, a position outside the deck or a deck
// the player does not have.
int DeckCardAt(int teamIndex, int index) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return 0;
    auto deck = model->Decks.find(teamIndex);
    if (deck == model->Decks.end() || index < 0 || index >= static_cast<int>(deck->second.size())) return 0;
    return deck->second[index];
}
// The flag tells an opening by the popup itself (true) from a press on the help button (false).
void OpenHelp(bool isFirst) {
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(HelpType::Upgrade, isFirst);
}
}  // namespace

void PopupUpgradeAndInfo::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mButton_Upgrade = FindControlRef(root, "Button_Upgrade");
    mText_Title = FindControl<engine::Text>(root, "Text_Title");
    mCardSlot = engine::Ref<CardSlot>(root.GetComponentInChildren<CardSlot>(true));
    mText_Grade = FindControl<engine::Text>(root, "Text_Grade");
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mText_Class = FindControl<engine::Text>(root, "Text_Class");
    mButtonSort = FindControl<ButtonSort>(root, "Button_Sort");
    mObj_UseButton = FindControlRef(root, "Obj_UseButton");
    mObj_UpgradeButton = FindControlRef(root, "Obj_UpgradeButton");
    mObj_EmptyNotHave = FindControlRef(root, "Obj_EmptyNotHave");
    mObj_EmptyDeck = FindControlRef(root, "Obj_EmptyDeck");
    mObj_On = FindControlRef(root, "Obj_On");
    mObj_PrevButton = FindControlRef(root, "Obj_PrevButton");
    mObj_NextButton = FindControlRef(root, "Obj_NextButton");
    mObj_Help = FindControlRef(root, "Obj_Help");

    auto* tanker = FindControlObject(root, "TankerStatInfo");
    // The braces fill the struct by position and the texts all have one type, so a swapped pair
    // would still compile. Keep the names in the order the header declares them; the same holds
    // for the attacker and helper panels below.
    mTankerStatInfo = {engine::Ref<engine::GameObject>(tanker), TextUnder(tanker, "Hp"), TextUnder(tanker, "IncreaseHp")};
    auto* attacker = FindControlObject(root, "AttackerStatInfo");
    mAttackerStatInfo = {engine::Ref<engine::GameObject>(attacker), TextUnder(attacker, "AttackRange"),
                         TextUnder(attacker, "AttackDamage"), TextUnder(attacker, "AttackTarget"),
                         TextUnder(attacker, "AttackDelay"), TextUnder(attacker, "SplashType"),
                         TextUnder(attacker, "IncreaseAttackDamage")};
    auto* helper = FindControlObject(root, "HelperStatInfo");
    mHelperStatInfo = {engine::Ref<engine::GameObject>(helper), TextUnder(helper, "AttackRange"),
                       TextUnder(helper, "HealDamage"), TextUnder(helper, "HealTarget"), TextUnder(helper, "HealDelay"),
                       TextUnder(helper, "IncreaseHealDamage")};

    mObj_SkillStat = FindControlRef(root, "Obj_SkillStat");
    mText_SkillDamage = FindControl<engine::Text>(root, "Text_SkillDamage");
    mText_SkillHeal = FindControl<engine::Text>(root, "Text_SkillHeal");
    mText_SkillPercent = FindControl<engine::Text>(root, "Text_SkillPercent");
    mText_SkillDuration = FindControl<engine::Text>(root, "Text_SkillDuration");
    mText_SkillTaget = FindControl<engine::Text>(root, "Text_SkillTaget");
    mText_SkillCoolDown = FindControl<engine::Text>(root, "Text_SkillCoolDown");
    mText_IncreaseSkillDamage = FindControl<engine::Text>(root, "Text_IncreaseSkillDamage");
    mText_IncreaseSkillHeal = FindControl<engine::Text>(root, "Text_IncreaseSkillHeal");
    mText_IncreaseSkillPercent = FindControl<engine::Text>(root, "Text_IncreaseSkillPercent");
    mObj_AnimalSkill = FindControlRef(root, "Obj_AnimalSkill");
    mText_AnimalSkillDamage = FindControl<engine::Text>(root, "Text_AnimalSkillDamage");
    mText_AnimalSkillPercent = FindControl<engine::Text>(root, "Text_AnimalSkillPercent");
    mText_AnimalSkillDuration = FindControl<engine::Text>(root, "Text_AnimalSkillDuration");
    mText_AnimalSkillActuationCount = FindControl<engine::Text>(root, "Text_AnimalSkillActuationCount");
    mImage_AnimalSkillSlot = FindControl<engine::Image>(root, "Image_AnimalSkillSlot");
    mText_AnimalSkillDesc = FindControl<engine::Text>(root, "Text_AnimalSkillDesc");
    mText_AnimalSkillName = FindControl<engine::Text>(root, "Text_AnimalSkillName");

    mAnim_Complete = FindControl<engine::Animator>(root, "Anim_Complete");
    if (auto* sort = mButtonSort.Get()) {
        // The action holds a Ref and tests it on each press instead of capturing this, so a press
        // after the popup is gone does nothing.
        engine::Ref<PopupUpgradeAndInfo> self(this);
        sort->SetupAction([self] {
            if (auto* popup = self.Get()) popup->OnClickSort();
        });
    }
}

// The popup's own copy comes first, then the player's live record looked up by id. The pointer
// leads into one of those two, so do not keep it across RefreshData or ShowEmpty, which replace or
// clear the copy.
const CardData* PopupUpgradeAndInfo::ShownCard() const {
    if (mCardData) return &*mCardData;
    if (mCardId == 0) return nullptr;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto owned = model->HasCard.find(mCardId);
    return owned == model->HasCard.end() ? nullptr : &owned->second;
}

// The button's index is cast straight to the enum, so its entries must keep the enum's order: 0
// deck, 1 owned, 2 unowned. Without a button the owned list is assumed.
CardUpgradeSort PopupUpgradeAndInfo::CurrentSort() const {
    auto* sort = mButtonSort.Get();
    return sort ? static_cast<CardUpgradeSort>(sort->CurrentIndex) : CardUpgradeSort::CardList;
}

// The card becomes a list of one with index 0, so the code that reads the current list works
// unchanged in this form. Open comes before RefreshData, which starts its count-ups only while the
// object is active in the hierarchy.
PopupUpgradeAndInfo::Result PopupUpgradeAndInfo::OpenPopup(const CardData& data) {
    Open();
    StopRoutines();
    Show(mObj_On, true);
    for (auto* o : {&mObj_EmptyNotHave, &mObj_EmptyDeck, &mObj_UseButton, &mObj_UpgradeButton, &mObj_PrevButton,
                    &mObj_NextButton, &mObj_Help})
        Show(*o, false);
    if (auto* sort = mButtonSort.Get()) sort->gameObject().SetActive(false);
    mCurrentCardList = {data};
    mCurrentIndex = 0;
    RefreshData(data);
    Finish();
    mResult = WindowResult<UpgradeInfos>::Make();
    return mResult;
}

// Everything that ListOf, DeckList and the buttons read is stored first, then the list is chosen
// and the card shown. A position that leads to no card ends in the empty view, and the caller
// still gets a result to await.
PopupUpgradeAndInfo::Result PopupUpgradeAndInfo::OpenPopup(int index, std::vector<CardData> cardDataList,
                                                           std::vector<CardData> notHaveCardList,
                                                           CardUpgradeSort openType, int selectTeamIndex) {
    Open();
    StopRoutines();
    mIsTryUpgrade = false;
    Show(mObj_On, true);
    Show(mObj_EmptyNotHave, false);
    Show(mObj_EmptyDeck, false);
    if (auto* sort = mButtonSort.Get()) {
        sort->gameObject().SetActive(true);
        // The button's index is the one record of which list is chosen; CurrentSort reads it back
        // later.
        sort->CurrentIndex = static_cast<int>(openType);
        sort->UpdateLanguage();
    }
    Show(mObj_PrevButton, true);
    Show(mObj_NextButton, true);
    Show(mObj_Help, true);
    // The popup keeps both lists for as long as it is open, since the sort button switches between
    // them without asking the caller again. They must be in place before ListOf is used below.
    mAvailableCards = std::move(cardDataList);
    mNotAvailableCards = std::move(notHaveCardList);
    mSelectTeamIndex = selectTeamIndex;
    mCurrentIndex = index;
    OpenHelp(true);
    // Without a battle record the stat formulas add no battle synergy: the lobby shows bare stats.
    if (auto* game = GameInstanceManager::Instance.Get()) game->SetBattleInfo(nullptr);
    ShowButtonsFor(openType);

    bool shown = false;
    if (openType == CardUpgradeSort::BattleDeck) {
        mCurrentCardList = DeckList(selectTeamIndex);
        // A deck position is not a list position, because DeckList leaves out empty places. With
        // deck {5, 0, 9}, both cards held, and index 2, the id is 9, the list is {5, 9}, and
        // mCurrentIndex becomes 1. A card the player does not hold is not in the list and falls
        // through to the empty view.
        if (const int id = DeckCardAt(selectTeamIndex, index); id != 0)
            for (int i = 0; i < static_cast<int>(mCurrentCardList.size()); ++i)
                if (mCurrentCardList[i].ID == id) {
                    mCurrentIndex = i;
                    RefreshData(mCurrentCardList[i]);
                    shown = true;
                    break;
                }
    } else {
        mCurrentCardList = ListOf(openType);
        if (index >= 0 && index < static_cast<int>(mCurrentCardList.size())) {
            RefreshData(mCurrentCardList[index]);
            shown = true;
        }
    }
    if (!shown) {
        engine::Log::Warning(engine::Format("PopupUpgradeAndInfo: nothing to show at position {0} of list {1}",
                                            {index, static_cast<int>(openType)}));
        // The position passed in may lie outside the list, so it is not kept.
        mCurrentIndex = 0;
        ShowEmpty(openType);
    }

    const UserManager* model = UserManager::Instance.Get();
    if (model && model->TutorialStep == TutorialStep::CreateGift) OpenTutorial(TutorialDetailStep::CardSettingInfoTabs);
    Finish();
    mResult = WindowResult<UpgradeInfos>::Make();
    return mResult;
}

// A result still open from an earlier opening is completed before the new one is handed out.
void PopupUpgradeAndInfo::Finish() {
    // Moving the result out first leaves mResult empty while Done runs, so whatever Done resumes
    // does not see the old opening as still open. Assigning the new result without this step would
    // leave an earlier caller waiting forever.
    if (auto result = std::move(mResult); result && !result->IsDone) result->Done(result->Value);
}

// Builds a new list on each call from the player's current records, in deck order. Empty places
// and cards not held are dropped, so the list can be shorter than the deck. No model or no such
// deck gives an empty list.
std::vector<CardData> PopupUpgradeAndInfo::DeckList(int teamIndex) const {
    std::vector<CardData> list;
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return list;
    auto deck = model->Decks.find(teamIndex);
    if (deck == model->Decks.end()) return list;
    for (int id : deck->second) {
        if (id == 0) continue;
        auto owned = model->HasCard.find(id);
        if (owned != model->HasCard.end()) list.push_back(owned->second);
        else engine::Log::Warning(engine::Format("PopupUpgradeAndInfo: deck {0} names card {1}, which the player does not hold",
                                                 {teamIndex, id}));
    }
    return list;
}

// BattleDeck would land on the owned list here, so callers take DeckList for that kind before they
// come to this method.
const std::vector<CardData>& PopupUpgradeAndInfo::ListOf(CardUpgradeSort kind) const {
    return kind == CardUpgradeSort::NotHaveList ? mNotAvailableCards : mAvailableCards;
}

// The deck offers upgrading but no use button, the owned list offers both, and the unowned list
// offers neither.
void PopupUpgradeAndInfo::ShowButtonsFor(CardUpgradeSort kind) {
    Show(mObj_UseButton, kind == CardUpgradeSort::CardList);
    Show(mObj_UpgradeButton, kind != CardUpgradeSort::NotHaveList);
}

void PopupUpgradeAndInfo::ShowEmpty(CardUpgradeSort kind) {
    // The owned list has no mark of its own: an empty one shows none.
    Show(mObj_EmptyNotHave, kind == CardUpgradeSort::NotHaveList);
    Show(mObj_EmptyDeck, kind == CardUpgradeSort::BattleDeck);
    Show(mObj_On, false);
    Show(mObj_UseButton, false);
    Show(mObj_UpgradeButton, false);
    // Both must be cleared for ShownCard to return null: it looks at mCardData first and at the id
    // afterwards.
    mCardId = 0;
    mCardData.reset();
    if (auto* title = mText_Title.Get()) title->text = StringTable::GetString(StringConstants::UPGRADE);
}

// Refused during a hold or its commit, because the steps belong to the card on show. The step back
// wraps: in a list of three, position 0 goes to 2. The empty test matters, as a count of 0 would
// give index -1.
void PopupUpgradeAndInfo::OnClickBefore() {
    if (mIsUpgrade || mCommitting || mCurrentCardList.empty()) return;
    StopRoutines();
    const int count = static_cast<int>(mCurrentCardList.size());
    mCurrentIndex = mCurrentIndex <= 0 ? count - 1 : mCurrentIndex - 1;
    RefreshData(mCurrentCardList[mCurrentIndex]);
}

// Wraps the other way: in a list of three, position 2 goes to 0. With a single card the same card
// is shown again and its count-up restarts.
void PopupUpgradeAndInfo::OnClickNext() {
    if (mIsUpgrade || mCommitting || mCurrentCardList.empty()) return;
    StopRoutines();
    const int count = static_cast<int>(mCurrentCardList.size());
    mCurrentIndex = mCurrentIndex >= count - 1 ? 0 : mCurrentIndex + 1;
    RefreshData(mCurrentCardList[mCurrentIndex]);
}

// Relies on the button's index already naming the new list when this action runs. The deck list is
// built afresh, while the other two are those given at opening.
void PopupUpgradeAndInfo::OnClickSort() {
    if (mIsUpgrade || mCommitting) return;
    StopRoutines();
    // Undoes what ShowEmpty may have left from the previous list, before it is known whether the
    // new one is empty.
    Show(mObj_EmptyNotHave, false);
    Show(mObj_EmptyDeck, false);
    Show(mObj_On, true);
    const CardUpgradeSort kind = CurrentSort();
    mCurrentCardList = kind == CardUpgradeSort::BattleDeck ? DeckList(mSelectTeamIndex) : ListOf(kind);
    mCurrentIndex = 0;
    if (mCurrentCardList.empty()) {
        ShowEmpty(kind);
        return;
    }
    ShowButtonsFor(kind);
    RefreshData(mCurrentCardList[0]);
}

void PopupUpgradeAndInfo::OnClickUse() {
    if (mIsUpgrade || mCommitting) return;
    if (mResult && mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mCurrentCardList.size())) {
        // The list holds copies taken earlier, while ShownCard reads the player's record, so a
        // card upgraded in this popup is handed back at its new level. The value must be written
        // before Close, which gives the result away.
        const CardData* shown = ShownCard();
        mResult->Value.UseCard = shown ? *shown : mCurrentCardList[mCurrentIndex];
    }
    Close();
}

void PopupUpgradeAndInfo::OnClickHelp() { OpenHelp(false); }

// Stops the count-ups and the skill icon's loading, which share this list; otherwise a routine of
// the previous card could write over the next one. The commit has its own handle and is left
// running.
void PopupUpgradeAndInfo::StopRoutines() {
    for (auto& countUp : mCountUps) StopCoroutine(countUp);
    mCountUps.clear();
}

// Completes the result with whatever the use button and the upgrades left in it. A second call
// finds mResult empty and completes nothing.
void PopupUpgradeAndInfo::Close() {
    // A hold or its request still running: the steps are committed first, then the popup closes.
    if (mIsUpgrade || mCommitting) {
        // The early return leaves mResult open, so the caller goes on waiting through the commit
        // and sees its outcome in the value.
        mCloseAfterCommit = true;
        EndHold();
        return;
    }
    mCloseAfterCommit = false;
    WindowBase::Close();
    StopAllCoroutines();
    mCountUps.clear();
    // Done comes last because it may resume a caller that opens the popup again at once; any
    // cleanup after it would hit the new opening.
    if (auto result = std::move(mResult)) result->Done(result->Value);
}
