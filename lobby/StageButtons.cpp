/*
 * Sets up one stage button for a stage number and level, and opens the matching start popup when
 * it is pressed. SetupStages and SetupReverses share Setup, which compares the stage table with
 * the user's records to choose the marker, icon, stars and lock. It also binds the press to
 * OnClickStage or OnClickReverse. Those look the row up again, run the start checks, store the
 * battle info and open the popup. Awake must come first, as it links the controls and remembers
 * the icon's size.
 */
#include "lobby/StageButtons.h"

#include <memory>
#include <string>

#include "backend/ExtensionComponents.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameInstanceManager.h"
#include "framework/GameSaveData.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/StageStartChecks.h"
#include "lobby/StageStartPopup.h"

namespace {

// Gives an empty sprite name when there is no resource manager.
std::string StageIcon(StageIconType type) {
    auto* resources = ResourceManager::Instance.Get();
    return resources ? resources->StageIcons[type] : std::string();
}

std::string TalismanIcon(StageIconType type) {
    auto* resources = ResourceManager::Instance.Get();
    return resources ? resources->TailsmanIcons[type] : std::string();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void StageButtons::Awake() {
    // Not linked into the behaviour tree: the button follows its page, not a behaviour above it.
    auto& root = gameObject();
    mRect = engine::Ref<engine::RectTransform>(root.GetComponent<engine::RectTransform>());
    mText_Stage = FindControl<engine::Text>(root, "Text_Stage");
    mImage_Tailsmans = FindControlArray<engine::Image>(root, "Image_Tailsmans");
    mObj_Lock = FindControlRef(root, "Obj_Lock");
    mObj_CurrentStageEffect = FindControlRef(root, "Obj_CurrentStageEffect");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    // Falls back to a control named "Image" when there is no "Image_Icon".
    if (!mImage_Icon) mImage_Icon = FindControl<engine::Image>(root, "Image");
    if (auto* icon = mImage_Icon.Get())
        mRect_Icon = engine::Ref<engine::RectTransform>(icon->gameObject().GetComponent<engine::RectTransform>());
    // Taken before any setup resizes the icon; OnOffInteractableStage returns to this size for a
    // boss stage.
    if (auto* rect = mRect_Icon.Get()) mIconOwnSize = rect->sizeDelta;
    mCurrentButton = engine::Ref<engine::Button>(root.GetComponent<engine::Button>());
}

void StageButtons::SetupStages(int stage, StageLevel level) { Setup(stage, level, false); }

void StageButtons::SetupReverses(int stage, StageLevel level) { Setup(stage, level, true); }

// May run again on the same button for another stage, level or mode, so whatever an earlier setup
// left behind is set anew or cleared. Without a user model the record list stays empty, which
// gives the same look as a player with no records.
void StageButtons::Setup(int stage, StageLevel level, bool reverse) {
    mCurrentStageLevel = level;
    const bool hasRow = reverse ? ExtensionComponents::GetReverse(stage, level) != nullptr
                                : ExtensionComponents::GetStage(stage, level) != nullptr;
    gameObject().SetActive(hasRow);   // a stage number past the table has no button
    if (!hasRow) return;

    const UserManager* model = UserManager::Instance.Get();
    std::vector<std::pair<int, StageData>> list;
    int current = 1, tableSize = 0;
    if (model) {
        list = reverse ? model->CurrentReverseList(level) : model->CurrentStageList(level);
        current = reverse ? model->CurrentReverseStage(level) : model->CurrentStage(level);
    }
    tableSize = static_cast<int>(reverse ? DataManager::Reverses(level).size() : DataManager::Stages(level).size());
    // True when there are more records than table rows: with 30 rows, 31 records make it true and
    // 30 do not.
    const bool allRecorded = tableSize < static_cast<int>(list.size());

    // The marker goes to the stage of the last record in the list. With no records it goes to
    // reverse stage 1 and to no ordinary stage; once allRecorded is true it is not shown.
    bool marker;
    if (allRecorded) marker = false;
    else if (list.empty()) marker = reverse && stage == 1;
    else marker = list.back().second.StageNum == stage;
    Show(mObj_CurrentStageEffect, marker);

    Show(mObj_Lock, false);
    if (auto* text = mText_Stage.Get()) text->text = std::to_string(stage);
    if (auto* button = mCurrentButton.Get()) {
        // Without this, a button set up twice would also run the press of its earlier stage.
        button->onClick.RemoveAllListeners();
        engine::Ref<StageButtons> self(this);
        // The stage and mode are fixed in the listener, while the level is read from
        // mCurrentStageLevel at the press. Both are renewed together by Setup.
        button->onClick.AddListener([self, stage, reverse] {
            auto* b = self.Get();
            if (!b) return;
            if (reverse) b->OnClickReverse(stage);
            else b->OnClickStage(stage);
        });
    }

    // With records present and a current stage of 5, stages 1 to 5 get the enabled icon and 6 the
    // disabled one. An empty record list disables it whatever the current stage is.
    const bool isOn = allRecorded ? true : list.empty() ? false : current >= stage;
    OnOffInteractableStage(isOn, stage);

    const StageData* record = nullptr;
    for (const auto& [key, data] : list)
        if (data.StageNum == stage) {
            // Points into the local list, which outlives its use below. Records are matched by
            // StageNum, not by the list's key.
            record = &data;
            break;
        }
    // A StarCount of 2 on three images enables the first two (1 and 2 are at most 2) and disables
    // the third; without a record they are all disabled.
    for (std::size_t k = 0; k < mImage_Tailsmans.size(); ++k)
        if (auto* star = mImage_Tailsmans[k].Get())
            star->sprite = TalismanIcon(record && static_cast<int>(k) + 1 <= record->StarCount ? StageIconType::Enable
                                                                                              : StageIconType::Disable);
    // A stage without a record is locked, except reverse stage 1 on Easy. The lock was hidden
    // further up, so a recorded stage stays unlocked.
    if (!record) Show(mObj_Lock, !reverse || level != StageLevel::Easy || stage != 1);
}

// Changes the icon's picture and size and nothing else: the button keeps its listener even when
// isOn is false, and whether a press goes on is decided by StageStartChecks::Passes. One monster
// group with a BossID above 0 makes it a boss stage.
void StageButtons::OnOffInteractableStage(bool isOn, int stage) {
    const StageProto* row = ExtensionComponents::GetStage(stage, mCurrentStageLevel);
    bool boss = false;
    if (row)
        for (int groupId : row->MonsterGroupID) {
            const MonsterGroupProto* group = DataManager::MonsterGroups().Find(groupId);
            if (!group) {
                engine::Log::Warning("Stage " + std::to_string(row->ID) + " names no monster group " +
                                     std::to_string(groupId));
                // A group missing from the table is logged and passed over, so a boss in a later
                // group is still found.
                continue;
            }
            if (group->BossID > 0) {
                boss = true;
                break;
            }
        }
    auto* icon = mImage_Icon.Get();
    if (!icon) return;
    auto* iconRect = mRect_Icon.Get();
    if (boss) {
        icon->sprite = StageIcon(isOn ? StageIconType::BossEnable : StageIconType::BossDisable);
        // The size is set in both branches because a reused button may change between boss and
        // ordinary: a boss icon gets its own size back, an ordinary one takes the button's.
        if (iconRect) iconRect->sizeDelta = mIconOwnSize;
    } else {
        icon->sprite = StageIcon(isOn ? StageIconType::Enable : StageIconType::Disable);
        if (iconRect && mRect) iconRect->sizeDelta = mRect->sizeDelta;
    }
}

void StageButtons::OnClickStage(int stage) {
    const StageProto* row = ExtensionComponents::GetStage(stage, mCurrentStageLevel);
    if (!row) {
        engine::Log::Error("Stage " + std::to_string(stage) + " of level " +
                           std::to_string(static_cast<int>(mCurrentStageLevel)) + " has no row");
        return;
    }
    // Checked before the battle info is touched, so a refused press leaves the previous info in
    // place.
    if (!StageStartChecks::Passes(*row, false)) return;
    auto* instance = GameInstanceManager::Instance.Get();
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupStageStart() : nullptr;
    if (!instance || !popup) {
        engine::Log::Error("The stage start popup cannot be opened");
        return;
    }
    // Stored before the popup opens, so the battle info already matches the stage the popup shows.
    instance->SetBattleInfo(std::make_shared<StageBattleInfo>(*row));
    popup->OpenPopup(*row);
}

// Needs two rows: the start checks take the stage row behind the reverse row, while the battle
// info and popup take the reverse row itself. Either one missing is logged as no row and ends the
// press.
void StageButtons::OnClickReverse(int stage) {
    const ReverseProto* reverse = ExtensionComponents::GetReverse(stage, mCurrentStageLevel);
    const StageProto* row = reverse ? reverse->StageProto() : nullptr;
    if (!row) {
        engine::Log::Error("Reverse stage " + std::to_string(stage) + " of level " +
                           std::to_string(static_cast<int>(mCurrentStageLevel)) + " has no row");
        return;
    }
    if (!StageStartChecks::Passes(*row, true)) return;
    auto* instance = GameInstanceManager::Instance.Get();
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupReverseStart() : nullptr;
    // Both are needed before anything is stored; otherwise the battle info could change with no
    // popup opened for it.
    if (!instance || !popup) {
        engine::Log::Error("The reverse start popup cannot be opened");
        return;
    }
    instance->SetBattleInfo(std::make_shared<ReverseBattleInfo>(*reverse));
    popup->OpenPopup(*reverse);
}
