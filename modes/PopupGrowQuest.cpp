/*
 * Shows the growth quests one day per tab, with a bonus for finishing a day, and claims both kinds
 * of reward. GrowQuestLevel is the common measure: rows use it for their progress and button, tabs
 * for their badges. OnValueChangedTab is the central redraw; opening, switching tabs and both
 * claims go through it, and it fills the list, then the bonus, then the badges. A claim runs as a
 * coroutine in mTask, which blocks further claims and shortcuts until it ends. It applies the
 * reply first, then redraws, reveals the chests and redraws again.
 */
#include "modes/PopupGrowQuest.h"

#include <algorithm>
#include <string>

#include "backend/LiveSaveRecords.h"
#include "framework/GameSaveData.h"
#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "cards/CardSettingDeckDialog.h"
#include "cards/PopupNewSkin.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainWindowLinker.h"
#include "modes/ChestReveals.h"
#include "modes/QuestShortcuts.h"

namespace {

// Each ID serves both the level lookup in GrowQuestLevel and the shortcut in OnClickMoveToQuest,
// so the quest measures the same card it leads to.
constexpr int kJoyousSoulCard = 2000001;
constexpr int kCunningFoxCard = 2000009;

void Toast(int text) {
    if (auto* toasts = ToastManager::Instance.Get()) toasts->Show(text);
}

// Replaces every "[#Count]", searching from the start each time. The loop ends because the digits
// put in can never form the key again. With 3, "[#Count] of [#Count]" becomes "3 of 3".
std::string WithCount(std::string text, int count) {
    const std::string key = "[#Count]";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), std::to_string(count));
    return text;
}

// A quest without a record, or a missing player, reads as 0 points and not claimed, so callers
// need no case of their own for it.
AchievementData RecordOf(int id) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return {id, 0, false};
    auto it = model->GrowQuests.find(id);
    return it == model->GrowQuests.end() ? AchievementData{id, 0, false} : it->second;
}

// A card the player does not own counts as level 0.
int CardLevel(const UserManager& model, int cardId) {
    auto it = model.HasCard.find(cardId);
    return it == model.HasCard.end() ? 0 : it->second.Level;
}

// A level below 1 is not looked up. The null it gives is read by GrowQuestLevel as a buff of 0.
const ShamanUpgradeProto* UpgradeRow(int level) {
    return level >= 1 ? DataManager::ShamanUpgrades().Find(level) : nullptr;
}

// Without a player this is 0, which locks every tab.
int UnlockedDays() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->GrowQuestDay : 0;
}

// The card shortcuts: the deck tab, then the card's information entry.
// The card's info and upgrade entry of the deck tab: the card among the tab's own lists, so its
// Use button places it in the deck and the popup pages through the cards beside it.
void ShowCard(int cardId) {
    // The tab is switched first, because the page is looked up by name right after and the card
    // can only be shown on it.
    QuestShortcuts::CardSettingTab(0);
    engine::GameObject* page = engine::FindNamed("BattleDeck", false);
    auto* deck = page ? page->GetComponent<CardSettingDeckDialog>() : nullptr;
    if (!deck) {
        engine::Log::Error("The growth quest cannot show card " + std::to_string(cardId) + ": no deck tab \"BattleDeck\" is shown");
        return;
    }
    deck->ImmediatelyGotoUpgradeInfo(cardId);
}

}  // namespace

// Returns the level reached and the target; a quest is complete once the first is at least the
// second. Depending on the type, the level comes from the stored points or from the player's
// present cards, deck and upgrades, so some quests can change without any new record.
std::pair<int, int> GrowQuestLevel(const GrowQuestProto& row) {
    const UserManager* model = UserManager::Instance.Get();
    const AchievementData record = RecordOf(row.ID);
    switch (row.QuestType) {
        case GrowQuestType::StageEasyClear:
        case GrowQuestType::StageNormalClear:
        // Count is a threshold on Point here, not a number of steps, so the pair is reduced to 0
        // or 1 out of 1. With Count 12, a Point of 11 gives 0 / 1 and 12 gives 1 / 1.
        case GrowQuestType::ReverseEasyClear: return {record.Point >= row.Count ? 1 : 0, 1};
        // Count holds a card ID for this type, which is why the target is 1 and not Count. Only
        // the team selected last is searched, team 0 if there is no save, so taking the card out
        // or switching teams can make the quest incomplete again.
        case GrowQuestType::UseCardInDeck: {
            const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
            const int team = save ? save->LastedSelectTeamIndex : 0;
            bool inDeck = false;
            if (model)
                if (auto deck = model->Decks.find(team); deck != model->Decks.end())
                    inDeck = std::find(deck->second.begin(), deck->second.end(), row.Count) != deck->second.end();
            return {inDeck ? 1 : 0, 1};
        }
        case GrowQuestType::Summon_JoyousSoul_Level: return {model ? CardLevel(*model, kJoyousSoulCard) : 0, row.Count};
        case GrowQuestType::Summon_CunningFox_Level: return {model ? CardLevel(*model, kCunningFoxCard) : 0, row.Count};
        case GrowQuestType::Shaman_HP: {
            // Compares the buff of the upgrade row, not the upgrade level: a row with BuffHp 300
            // against a Count of 500 gives 300 / 500.
            const ShamanUpgradeProto* step = model ? UpgradeRow(model->ShamanUpgradeData.Heart) : nullptr;
            return {step ? step->BuffHp : 0, row.Count};
        }
        case GrowQuestType::Bonus_Attack: {
            const ShamanUpgradeProto* step = model ? UpgradeRow(model->ShamanUpgradeData.Attacker) : nullptr;
            // The cast drops any fraction, so a buff of 4.9 counts as 4 and does not reach a
            // target of 5.
            return {step ? static_cast<int>(step->BuffAttacker) : 0, row.Count};
        }
        default: return {record.Point, row.Count};
    }
}

// ---- row ----

void GrowQuestListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mOtherInfo.Find(root);
    mCardSlot = FindControl<CardSlot>(root, "CardSlot");
    mObj_OffButtonImage = FindControlRef(root, "Obj_OffButtonImage");
    mObj_OnButtonImage = FindControlRef(root, "Obj_OnButtonImage");
    mText_GetInfo = FindControl<engine::Text>(root, "Text_GetInfo");
    mObj_Clear = FindControlRef(root, "Obj_Clear");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mProgress = FindControl<ProgressBar>(root, "Progress");
}

void GrowQuestListCell::UpdateContent(const GrowQuestProto& row) {
    mProtoData = row;
    // Record and progress are separate: mData.Clear says the reward was taken, mComplete that the
    // target is reached now. A claimed row can therefore still show the claim button, and
    // OnClickGet turns that press away.
    mData = RecordOf(row.ID);
    const auto [level, target] = GrowQuestLevel(row);
    mComplete = level >= target;
    if (auto* clear = mObj_Clear.Get()) clear->SetActive(mData.Clear);
    if (auto* name = mText_Name.Get()) {
        name->text = WithCount(StringTable::GetString(row.Name), row.Count);
        name->color = mComplete ? mEnableColor : mDisableColor;
    }
    if (auto* progress = mText_Progress.Get()) progress->text = engine::Format("{0} / {1}", {level, target});
    // Caps the bar at full, since the level may pass the target: 7 of 5 would be 1.4. A target of
    // 0 draws a full bar and avoids the division.
    if (auto* bar = mProgress.Get())
        bar->SetFillAmount(target > 0 ? std::min(1.0f, static_cast<float>(level) / static_cast<float>(target)) : 1.0f);
    if (auto* on = mObj_OnButtonImage.Get()) on->SetActive(mComplete);
    if (auto* off = mObj_OffButtonImage.Get()) off->SetActive(!mComplete);
    if (auto* info = mText_GetInfo.Get())
        info->text = StringTable::GetString(mComplete ? StringConstants::GET : StringConstants::GO_TO_IMMEDIATLEY);
    mOtherInfo.Show(*this, mCardSlot.Get(), row.RewardType, row.RewardID, row.RewardValue, mLoad);
}

void GrowQuestListCell::OnClick() {
    auto* popup = GetComponentInParent<PopupGrowQuest>();
    if (!popup) return;
    // Follows the state of the last redraw, so the press does what the button showed.
    if (mComplete) popup->OnClickGet(this);
    else popup->OnClickMoveToQuest(this);
}

// ---- popup ----

void PopupGrowQuest::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    mScrollView = FindControl<GrowQuestScrollView>(root, "ScrollView");
    for (int i = 0; i < DAY_COUNT; ++i) {
        const std::string n = std::to_string(i);
        mObj_Lock[i] = FindControlRef(root, "Obj_Lock_" + n);
        mText_TabDays[i] = FindControl<engine::Text>(root, "Text_TabDays_" + n);
        mObj_Exclamation[i] = FindControlRef(root, "Obj_Exclamation_" + n);
    }
    for (int i = 0; i < 2; ++i) mBonusRewards[i] = FindControl<StagePreviewRewardSlot>(root, "BonusRewards_" + std::to_string(i));
    mObj_OnGet = FindControlRef(root, "Obj_OnGet");
    mObj_OffGet = FindControlRef(root, "Obj_OffGet");
    mObj_GetBonusClear = FindControlRef(root, "Obj_GetBonusClear");
    if (auto* tabs = mTabGroup.Get()) {
        // The listener holds a Ref instead of a bare pointer, so a tab event that arrives after
        // the popup is gone does nothing.
        engine::Ref<PopupGrowQuest> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (self) self->OnValueChangedTab(index);
        });
    }
}

PopupGrowQuest::Result PopupGrowQuest::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    const int days = UnlockedDays();
    // Opens on the newest unlocked day, kept between the first and the fifth tab: 0 or 1 days give
    // tab 0, 3 days tab 2, and 5 or more tab 4.
    const int tab = days > 4 ? 4 : std::max(days - 1, 0);
    if (auto* tabs = mTabGroup.Get()) {
        // The tab is selected without its callback because OnValueChangedTab is called directly
        // below; the content is then filled once, even if the same tab was selected before.
        tabs->SelectTabWithoutCallback(tab);
        tabs->InteractableTab(std::clamp(days, 0, DAY_COUNT));
    }
    OnValueChangedTab(tab);
    for (int i = 0; i < DAY_COUNT; ++i) {
        // Tab i stands for day i + 1: with 3 days unlocked, tabs 0 to 2 are open and tab 3 is the
        // first one locked.
        if (auto* lock = mObj_Lock[i].Get()) lock->SetActive(days < i + 1);
        if (auto* caption = mText_TabDays[i].Get())
            caption->text = WithCount(StringTable::GetString(StringConstants::GROW_QUEST_DAY_DESC), i + 1);
    }
    return mResult;
}

void PopupGrowQuest::Close() {
    WindowBase::Close();
    // The result leaves mResult before Done runs, so closing twice finishes it only once.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupGrowQuest::OnValueChangedTab(int index) {
    // Remembered so that the claims can redraw the tab the player is on when the reply arrives,
    // which may not be the one where the claim began.
    mLastIndex = index;
    std::vector<GrowQuestProto> rows;
    for (const auto& [id, row] : DataManager::GrowQuests())
        if (row.Day == index + 1) rows.push_back(row);
    if (auto* list = mScrollView.Get()) list->SetCellData(std::move(rows));
    SetupBonusRewards(index);
}

void PopupGrowQuest::SetupBonusRewards(int index) {
    // Tab 0 gives day 1 and tab 3 day 4; from tab 4 on it is day 5.
    const int day = index >= 4 ? 5 : index + 1;
    const GrowQuestSpecialProto* bonus = nullptr;
    for (const auto& [id, row] : DataManager::GrowQuestSpeicals())
        if (row.BonusDay == day) {
            bonus = &row;
            break;
        }
    if (bonus) {
        const std::pair<RewardItemType, std::pair<int, int>> rewards[] = {
            {bonus->RewardType_01, {bonus->RewardID_01, bonus->RewardCount_01}},
            {bonus->RewardType_02, {bonus->RewardID_02, bonus->RewardCount_02}}};
        for (int i = 0; i < 2; ++i) {
            auto* slot = mBonusRewards[i].Get();
            if (!slot) continue;
            const auto& [type, reward] = rewards[i];
            // The reward ID travels by two routes: skins and chests pass it as the last argument,
            // a card carries it inside its CardData together with the count. For other types the
            // slot gets 0 and no card.
            const bool byId = type == RewardItemType::Skin || type == RewardItemType::Chest;
            auto card = type == RewardItemType::Card ? std::make_shared<CardData>(reward.first, reward.second) : nullptr;
            slot->Setup(type, reward.second, card, byId ? reward.first : 0);
        }
    }
    bool cleared = true;   // an empty day counts as cleared
    // Looks at Clear, not at the progress: a quest that reached its target but was not claimed
    // still holds the bonus back.
    for (const auto& [id, row] : DataManager::GrowQuests())
        if (row.Day == index + 1 && !RecordOf(row.ID).Clear) cleared = false;
    if (auto* on = mObj_OnGet.Get()) on->SetActive(cleared);
    if (auto* off = mObj_OffGet.Get()) off->SetActive(!cleared);
    const UserManager* model = UserManager::Instance.Get();
    bool taken = false;
    if (model)
        if (auto it = model->GrowQuestSpecialDatas.find(day); it != model->GrowQuestSpecialDatas.end()) taken = it->second;
    if (auto* mark = mObj_GetBonusClear.Get()) mark->SetActive(taken);
    // The badges cover all days, not just this tab, and are redone here so that each redraw after
    // a claim also clears the ones no longer due.
    SetupExclamation();
}

// A day gets its badge when at least one of its quests is complete and unclaimed. The loop walks
// the player's records, so a quest without a record raises none.
void PopupGrowQuest::SetupExclamation() {
    std::array<bool, DAY_COUNT> flags{};
    const int days = UnlockedDays();
    if (const UserManager* model = UserManager::Instance.Get())
        for (const auto& [id, record] : model->GrowQuests) {
            const GrowQuestProto* row = DataManager::GrowQuests().Find(id);
            // The bounds on Day keep the index into flags valid, as day 1 maps to flags[0]. Days
            // not yet unlocked and rewards already taken are left out.
            if (!row || row->Day < 1 || row->Day > DAY_COUNT || row->Day > days || record.Clear) continue;
            const auto [level, target] = GrowQuestLevel(*row);
            if (level >= target) flags[row->Day - 1] = true;
        }
    for (int i = 0; i < DAY_COUNT; ++i)
        if (auto* badge = mObj_Exclamation[i].Get()) badge->SetActive(flags[i]);
}

void PopupGrowQuest::OnClickMoveToQuest(GrowQuestListCell* cell) {
    if (!cell || IsBusy()) return;
    const GrowQuestProto& row = cell->ProtoData();
    using QuestShortcuts::CloseAllPopups;
    // Every case closes the popups first and then opens its destination. Types without a place of
    // their own fall to the default, which only closes them.
    switch (row.QuestType) {
        case GrowQuestType::StageEasyClear:
        case GrowQuestType::StageNormalClear:
        case GrowQuestType::AutoClear: CloseAllPopups(); QuestShortcuts::StagePreparation(); break;
        case GrowQuestType::ReverseEasyClear: CloseAllPopups(); QuestShortcuts::ReversePreparation(); break;
        // For this type Count is the ID of the card to show.
        case GrowQuestType::UseCardInDeck: CloseAllPopups(); ShowCard(row.Count); break;
        case GrowQuestType::Summon_JoyousSoul_Level: CloseAllPopups(); ShowCard(kJoyousSoulCard); break;
        case GrowQuestType::Summon_CunningFox_Level: CloseAllPopups(); ShowCard(kCunningFoxCard); break;
        case GrowQuestType::Shaman_HP:
        case GrowQuestType::Bonus_Attack: CloseAllPopups(); LobbyHooks::Call(LobbyHooks::OpenUserProfile, "OpenUserProfile"); break;
        case GrowQuestType::Open_Ads_Chest: CloseAllPopups(); QuestShortcuts::AdsPots(); break;
        case GrowQuestType::Open_Shop_Chest: CloseAllPopups(); QuestShortcuts::StorePage(0.6f); break;
        case GrowQuestType::PVP_Play: {
            CloseAllPopups();
            const UserManager* model = UserManager::Instance.Get();
            const int open = DataManager::GameSettings().PVPOpenLevel;
            // Reaching the opening level exactly is enough. Below it the player gets a toast
            // naming the level needed, and by then the popups are already closed.
            if (model && model->Level >= open) LobbyHooks::Call(LobbyHooks::OpenPVP, "OpenPVP");
            else if (auto* toasts = ToastManager::Instance.Get())
                toasts->Show(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, open));
            break;
        }
        case GrowQuestType::DailyDungeonClear: CloseAllPopups(); LobbyHooks::Call(LobbyHooks::OpenDailyDungeon, "OpenDailyDungeon"); break;
        case GrowQuestType::InfiniteWaveTodayReward: CloseAllPopups(); QuestShortcuts::InfiniteWave(); break;
        case GrowQuestType::Synthesis: CloseAllPopups(); QuestShortcuts::CardSettingTab(1); break;
        case GrowQuestType::DailyQuestChest: CloseAllPopups(); LobbyHooks::Call(LobbyHooks::OpenDailyQuest, "OpenDailyQuest"); break;
        default: CloseAllPopups(); break;
    }
}

void PopupGrowQuest::OnClickGet(GrowQuestListCell* cell) {
    if (!cell || IsBusy()) return;
    // A reward already taken is answered here, without asking the backend.
    if (cell->Data().Clear) {
        Toast(StringConstants::ERR_ALREADY_BUY);
        return;
    }
    // Only the ID is handed over, so the coroutine does not depend on a row the list may redraw
    // meanwhile.
    mTask = StartCoroutine(CoGetItem(engine::Ref<PopupGrowQuest>(this), cell->ProtoData().ID));
}

void PopupGrowQuest::OnClickGetSpecialItem() {
    if (IsBusy()) return;
    // The state of the button drawn by SetupBonusRewards serves as the test, so the press agrees
    // with what is on screen.
    if (auto* off = mObj_OffGet.Get(); off && off->ActiveSelf()) {
        Toast(StringConstants::CAN_GET_ALL_QUEST_CLEAR);
        return;
    }
    const int day = mLastIndex + 1;
    const UserManager* model = UserManager::Instance.Get();
    if (model)
        if (auto it = model->GrowQuestSpecialDatas.find(day); it != model->GrowQuestSpecialDatas.end() && it->second) {
            Toast(StringConstants::ERR_ALREADY_BUY);
            return;
        }
    mTask = StartCoroutine(CoGetSpecialItem(engine::Ref<PopupGrowQuest>(this), day));
}

// The request is a local of the coroutine, so its result, with the chest list, stays available
// through all the waits below.
engine::Routine PopupGrowQuest::CoGetItem(engine::Ref<PopupGrowQuest> self, int questId) {
    auto request = LobbyCalls::Send<RequestGetGrowQuestItem, ResponseGetGrowQuestItem>(RequestGetGrowQuestItem(questId), true);
    co_await request;
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    engine::Trace::Line("quests", engine::Format("growth quest {0} claimed", {questId}));
    // Redraws at once, so the quest shows as claimed before the chest reveals start.
    if (self) self->OnValueChangedTab(self->mLastIndex);
    // Not tied to the popup: the chests came with the claim, so they are revealed even if it is
    // gone by now.
    co_await CoRevealEachChest<RequestOpenChest, ResponseOpenChest>(request->Result->Chests);
    // Opening chests may change what the quests measure, such as card levels, so the tab is drawn
    // again afterwards.
    if (self) self->OnValueChangedTab(self->mLastIndex);
}

engine::Routine PopupGrowQuest::CoGetSpecialItem(engine::Ref<PopupGrowQuest> self, int day) {
    auto request = LobbyCalls::Send<RequestGetGrowQuestSpecialItem, ResponseGetGrowQuestItem>(RequestGetGrowQuestSpecialItem(day), true);
    co_await request;
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    co_await LobbyCalls::CoApply(request->Result);
    if (self) self->OnValueChangedTab(self->mLastIndex);
    co_await CoRevealEachChest<RequestOpenChest, ResponseOpenChest>(request->Result->Chests);
    // A skin is announced only when the reply carries one, and after the chest reveals have ended,
    // so the two do not overlap. Its ID is taken from the second reward of the bonus row.
    if (request->Result->SkinData) {
        const GrowQuestSpecialProto* bonus = DataManager::GrowQuestSpeicals().Find(day);
        auto* registry = MainWindowLinker::Instance.Get();
        if (auto* announce = registry && bonus ? registry->PopupNewSkin() : nullptr) {
            auto shown = announce->OpenPopup(bonus->RewardID_02);
            // Waits for the announcement to finish before the last redraw; mTask stays busy until
            // then, so no other claim can start.
            co_await shown;
        }
    }
    if (self) self->OnValueChangedTab(self->mLastIndex);
}
