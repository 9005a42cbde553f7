/*
 * Lists the player's achievements with their progress and claims their rewards. Opening the popup
 * sorts the records held by UserManager and hands them to the scroll view, whose cells join each
 * record with its table row. A click goes from the cell up to the popup, which checks it and
 * starts a coroutine: send the claim, apply the answer, show a new skin, reveal the chests, then
 * fill the list again from the changed records. What a row shows as progress can differ from the
 * record's points, but the points decide whether it counts as reached.
 */
#include "modes/PopupAchievement.h"

#include <algorithm>
#include <string>

#include "backend/RequestChests.h"
#include "backend/RequestQuests.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/UserManager.h"
#include "battle/StatusHelper.h"
#include "cards/PopupNewSkin.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Trace.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/LobbyCalls.h"
#include "lobby/MainWindowLinker.h"
#include "modes/ChestReveals.h"

namespace {

void Toast(int text) {
    if (auto* toasts = ToastManager::Instance.Get()) toasts->Show(text);
}

// The card level a card-level line names, in type order; 0 for other types.
int CardLevelOf(AchievementType type) {
    // Indexed by the distance from NormalCard_LV_5, so the enum's card-level types must stay
    // consecutive and in this order. Distance 0 gives 5, distance 5 gives 7 and distance 17, the
    // last, gives 27; a type outside the range gives 0.
    static constexpr int kLevels[] = {5, 10, 15, 20, 25, 7, 12, 17, 22, 27, 10, 15, 20, 25, 12, 17, 22, 27};
    const int index = static_cast<int>(type) - static_cast<int>(AchievementType::NormalCard_LV_5);
    return index >= 0 && index < static_cast<int>(std::size(kLevels)) ? kLevels[index] : 0;
}

// The upgrade bonus of a track's level, truncated; 0 below level 1.
int Bonus(int level, float ShamanUpgradeProto::*buff) {
    // `buff` picks the column of the upgrade row, so one function serves the attack, tank and
    // helper tracks. A level missing from the table also gives 0.
    const ShamanUpgradeProto* row = level >= 1 ? DataManager::ShamanUpgrades().Find(level) : nullptr;
    return row ? static_cast<int>(row->*buff) : 0;
}

void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again without end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

std::vector<AchievementData> SortedAchievements(const std::map<int, AchievementData>& records) {
    std::vector<AchievementData> list;
    for (const auto& [id, record] : records) list.push_back(record);
    auto reached = [](const AchievementData& r) {
        const AchievementProto* row = DataManager::Achievements().Find(r.ID);
        return row && r.Point >= row->Count;
    };
    // Rewards ready to claim come first, then unfinished rows, then claimed ones. The map hands
    // the records over in id order and the stable sort keeps that order among equals: with 1
    // claimed, 2 unfinished and 3 ready, the list reads 3, 2, 1.
    std::stable_sort(list.begin(), list.end(), [&](const AchievementData& a, const AchievementData& b) {
        if (a.Clear != b.Clear) return !a.Clear;
        return reached(a) && !reached(b);
    });
    return list;
}

std::pair<int, int> AchievementProgress(const AchievementProto& row, const AchievementData& record) {
    const UserManager* model = UserManager::Instance.Get();
    const ShamanUpgradeData upgrades = model ? model->ShamanUpgradeData : ShamanUpgradeData{};
    switch (row.AchievementType) {
        case AchievementType::StageEasyClear:
        case AchievementType::StageNormalClear:
        case AchievementType::ReverseEasyClear:
        case AchievementType::ReverseNormalClear:
        case AchievementType::StageHardClear:
        // Clear achievements show as one step, not as points: with a Count of 5, 3 points read 0
        // of 1 and 5 points read 1 of 1.
        case AchievementType::ReverseHardClear: return {record.Point >= row.Count ? 1 : 0, 1};
        // This and the three bonus types show the current stat from the player's upgrades instead
        // of the record's points.
        case AchievementType::ShamanHp: return {StatusHelper::GetShamanHpStats(), row.Count};
        case AchievementType::BonusAttack: return {Bonus(upgrades.Attacker, &ShamanUpgradeProto::BuffAttacker), row.Count};
        case AchievementType::BonusTanker: return {Bonus(upgrades.Tanker, &ShamanUpgradeProto::BuffTancker), row.Count};
        case AchievementType::BonusHelper: return {Bonus(upgrades.Helper, &ShamanUpgradeProto::BuffHelper), row.Count};
        default: return {record.Point, row.Count};
    }
}

// ---- row ----

void AchievementListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mOtherInfo.Find(root);
    mCardSlot = FindControl<CardSlot>(root, "CardSlot");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mObj_OffButtonImage = FindControlRef(root, "Obj_OffButtonImage");
    mObj_OnButtonImage = FindControlRef(root, "Obj_OnButtonImage");
    mObj_Clear = FindControlRef(root, "Obj_Clear");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mProgress = FindControl<ProgressBar>(root, "Progress");
}

void AchievementListCell::UpdateContent(const AchievementData& record) {
    mData = record;
    const AchievementProto* row = DataManager::Achievements().Find(record.ID);
    if (!row) engine::Log::Error("Achievement " + std::to_string(record.ID) + " is not in the achievement table");
    // A record without a table row gets a default one, so a reused cell does not keep the row of
    // the achievement it showed before.
    mProtoData = row ? *row : AchievementProto{};
    const bool reached = record.Point >= mProtoData.Count;
    if (auto* clear = mObj_Clear.Get()) clear->SetActive(record.Clear);
    // CanGetItem takes no arguments, so the record and the row are stored before it is asked.
    if (auto* on = mObj_OnButtonImage.Get()) on->SetActive(CanGetItem());
    if (auto* off = mObj_OffButtonImage.Get()) off->SetActive(!CanGetItem());

    std::string text = StringTable::GetString(mProtoData.Desc);
    auto [value, target] = AchievementProgress(mProtoData, record);
    // A text with a level placeholder gets the card level put in and shows the plain points
    // against Count.
    if (text.find("[#Level]") != std::string::npos) {
        ReplaceAll(text, "[#Level]", std::to_string(CardLevelOf(mProtoData.AchievementType)));
        value = record.Point;
        target = mProtoData.Count;
    }
    ReplaceAll(text, "[#Count]", std::to_string(mProtoData.Count));
    if (auto* name = mText_Name.Get()) {
        name->text = text;
        // The colour follows the backend's progress, whatever the value shown.
        name->color = reached ? mEnableColor : mDisableColor;
    }
    if (auto* progress = mText_Progress.Get()) progress->text = engine::Format("{0} / {1}", {value, target});
    // The bar stops at full where the text does not: 7 of 5 fills it and still reads "7 / 5". A
    // target of 0 or less counts as full, which avoids dividing by zero.
    if (auto* bar = mProgress.Get())
        bar->SetFillAmount(target > 0 ? std::min(1.0f, static_cast<float>(value) / static_cast<float>(target)) : 1.0f);
    mOtherInfo.Show(*this, mCardSlot.Get(), mProtoData.RewardType, mProtoData.RewardID, mProtoData.RewardValue, mLoad);
}

void AchievementListCell::OnClickGetItem() {
    if (auto* popup = GetComponentInParent<PopupAchievement>()) popup->OnClickGetItem(this);
}

// ---- popup ----

void PopupAchievement::Awake() {
    WindowBase::Awake();
    mScrollView = FindControl<AchievementScrollView>(gameObject(), "ScrollView");
}

PopupAchievement::Result PopupAchievement::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    FillList();
    return mResult;
}

void PopupAchievement::Close() {
    WindowBase::Close();
    // The result is moved out before Done, so mResult is already empty when waiting code goes on,
    // and a second Close finds nothing to finish.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupAchievement::FillList() {
    const UserManager* model = UserManager::Instance.Get();
    if (auto* list = mScrollView.Get()) list->SetCellData(model ? SortedAchievements(model->Achivements) : std::vector<AchievementData>{});
}

void PopupAchievement::OnClickGetItem(AchievementListCell* cell) {
    // A click while a claim is still busy is dropped without a message.
    if (!cell || IsBusy()) return;
    // Claimed is tested first, so that a taken reward gets its own message and not the one about
    // an unmet condition.
    if (cell->IsClear()) {
        Toast(StringConstants::ALREADY_GET);
        return;
    }
    if (!cell->CanGetItem()) {
        Toast(StringConstants::ERR_CHECK_CONDITION);
        return;
    }
    // The coroutine gets a Ref to the popup and its own copy of the row, since the popup may close
    // and the cell may be refilled for another achievement during the waits.
    mTask = StartCoroutine(CoWaitGetItem(engine::Ref<PopupAchievement>(this), cell->ProtoData()));
}

engine::Routine PopupAchievement::CoWaitGetItem(engine::Ref<PopupAchievement> self, AchievementProto row) {
    auto request =
        LobbyCalls::Send<RequestGetAchievementItem, ResponseGetAchievementItem>(RequestGetAchievementItem(row.ID), true);
    co_await request;
    // The popup may be gone after the wait, and a failed call leaves the list as it was.
    if (!self || !LobbyCalls::Succeeded(request)) co_return;
    // The answer is applied before anything is shown, and FillList at the end reads the player's
    // records again. The steps between use only the request and the copied row, so the popup is
    // tested again only before that refill.
    co_await LobbyCalls::CoApply(request->Result);
    engine::Trace::Line("quests", engine::Format("achievement {0} claimed", {row.ID}));
    if (request->Result->SkinData)
        if (auto* registry = MainWindowLinker::Instance.Get())
            if (auto* announce = registry->PopupNewSkin()) {
                // Waits on the skin popup's result, so the chest reveals do not start over it.
                // Without a registry or popup this step is skipped and the chests still follow.
                auto shown = announce->OpenPopup(row.RewardID);
                co_await shown;
            }
    co_await CoRevealEachChest<RequestOpenDailyRewardChest, ResponseOpenDailyRewardChest>(request->Result->Chests);
    if (self) self->FillList();
}
