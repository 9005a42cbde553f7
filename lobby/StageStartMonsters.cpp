// The start popups' monster preview: bosses first, then monsters, one slot per kind in the order
// the kinds first appear, with the level range of the saved difficulty. Slots are kept in a pool
// between openings.
#include <algorithm>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "lobby/MonsterSlot.h"
#include "lobby/StageStartPopup.h"

namespace {

// Keeps one entry per id at the place where the id first came up, so a repeat only lengthens that
// entry's level list. Adding (5, 10), (7, 12), (5, 14) leaves 5 with {10, 14}, then 7 with {12}.
// An entry is made with its first level, so its list is not empty, which CreateMonsters needs.
void Add(StageStartPopup::LevelsById& levels, int id, int level) {
    auto it = std::find_if(levels.begin(), levels.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == levels.end()) levels.emplace_back(id, std::vector<int>{level});
    else it->second.push_back(level);
}

// The entry at `i` of a level array, or nothing (logged) when the array is shorter.
std::optional<int> LevelAt(const ListCell<int>& levels, std::size_t i, int groupId) {
    if (i < levels.size()) return levels[i];
    engine::Log::Warning("Monster group " + std::to_string(groupId) + " has fewer levels than monsters");
    return std::nullopt;
}

// Serves the row types of both modes, which name these arrays alike. It returns a reference into
// the row, so the row must outlive its use. A level other than Normal or Hard reads the Easy
// array.
template <typename Row>
const ListCell<int>& MonsterLevels(const Row& group, StageLevel level) {
    switch (level) {
        case StageLevel::Normal: return group.Normal_MonsterLevels;
        case StageLevel::Hard: return group.Hard_MonsterLevels;
        default: return group.Easy_MonsterLevels;
    }
}

template <typename Row>
void AddMonsters(const Row& group, StageLevel level, StageStartPopup::LevelsById& monsters) {
    const auto& levels = MonsterLevels(group, level);
    // Ids and levels are paired by index. With three monsters and two levels, the third is logged
    // and left out.
    for (std::size_t j = 0; j < group.MonsterIDs.size(); ++j)
        if (auto at = LevelAt(levels, j, group.ID)) Add(monsters, group.MonsterIDs[j], *at);
}

}  // namespace

void StageStartPopup::PlaceInRow(MonsterSlot& slot, std::size_t index) const {
    // The row runs on from the hidden model slot's place, one slot width and a gap apart.
    auto* model = mMonsterSlot.Get();
    // Without a RectTransform on both the model and the slot, the slot stays where it is.
    auto* from = model ? model->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* rect = slot.gameObject().GetComponent<engine::RectTransform>();
    if (!from || !rect) return;
    // With a model 120 wide the step is 128, so index 2 lands 256 to the right of the model.
    const float step = from->sizeDelta.x + 8;
    rect->SetAnchoredPosition(from->AnchoredPosition() + engine::Vector2{step * static_cast<float>(index), 0});
}

void StageStartPopup::SetupMonsters() {
    LevelsById bosses, monsters;
    CollectMonsters(bosses, monsters);
    // Both calls append to the same alive queue, so the monsters take the positions after the last
    // boss.
    CreateMonsters(MonsterType::Boss, bosses);
    CreateMonsters(MonsterType::Monster, monsters);
}

void StageStartPopup::CreateMonsters(MonsterType type, const LevelsById& levelsById) {
    for (const auto& [id, levels] : levelsById) {
        auto* slot = CreateOrGetSlot();
        if (!slot) return;
        slot->gameObject().SetActive(true);
        // A pooled slot still has its old place among the siblings; moving it last keeps sibling
        // order equal to display order.
        slot->transform().SetAsLastSibling();
        // The index is the queue's size before this slot joins it, so the first slot gets 0 and
        // sits exactly on the model's place.
        PlaceInRow(*slot, mQueue_AliveSlots.size());
        mQueue_AliveSlots.emplace_back(slot);
        // Both iterators are dereferenced below, so the list must hold a level. Levels {12, 10,
        // 14} give the range 10 to 14.
        const auto [min, max] = std::minmax_element(levels.begin(), levels.end());
        slot->Setup(type, id, *min, *max);
    }
}

MonsterSlot* StageStartPopup::CreateOrGetSlot() {
    // Pooled references that no longer hold a slot are dropped on the way to the first usable one.
    while (!mQueue_Slots.empty()) {
        auto slot = mQueue_Slots.front();
        mQueue_Slots.pop_front();
        if (slot) return slot.Get();
    }
    auto* model = mMonsterSlot.Get();
    if (!model) {
        engine::Log::Error("Start popup: no monster slot to copy");
        return nullptr;
    }
    // A new slot goes under the model's parent, because PlaceInRow copies the model's anchored
    // position, which only fits under the same parent.
    engine::GameObject* parent = model->gameObject().Parent();
    auto made = engine::Instantiate(engine::Resources::Load(MonsterSlot::TEMPLATE), parent ? parent : &gameObject());
    return made ? made->GetComponent<MonsterSlot>() : nullptr;
}

// The caller takes the slot out of the alive queue first, as Close does; otherwise one slot would
// sit in both queues.
void StageStartPopup::ReturnToPool(MonsterSlot* slot) {
    if (!slot) return;
    slot->gameObject().SetActive(false);
    mQueue_Slots.emplace_back(slot);
}

void PopupStageStart::CollectMonsters(LevelsById& bosses, LevelsById& monsters) const {
    const StageProto& row = *mStageRow;
    for (int groupId : row.MonsterGroupID) {
        const MonsterGroupProto* group = DataManager::MonsterGroups().Find(groupId);
        if (!group) {
            engine::Log::Warning("Stage " + std::to_string(row.ID) + " names no monster group " + std::to_string(groupId));
            continue;
        }
        // A boss id of 0 or less means the group has no boss; its monsters are still added below.
        if (group->BossID > 0) {
            const int level = row.Level == StageLevel::Hard     ? group->Hard_BossLevel
                              : row.Level == StageLevel::Normal ? group->Normal_BossLevel
                                                                : group->Easy_BossLevel;
            Add(bosses, group->BossID, level);
        }
        AddMonsters(*group, row.Level, monsters);
    }
}

void PopupReverseStart::CollectMonsters(LevelsById& bosses, LevelsById& monsters) const {
    if (!mProtoData) return;
    const ReverseMonsterGroupProto* group = DataManager::ReverseMonsterGroups().Find(mProtoData->MonsterGroup);
    if (!group) {
        engine::Log::Warning("Reverse stage " + std::to_string(mProtoData->ID) + " names no monster group " +
                             std::to_string(mProtoData->MonsterGroup));
        return;
    }
    const StageLevel level = mStageRow->Level;
    const auto& bossLevels = level == StageLevel::Hard     ? group->Hard_BossLevel
                             : level == StageLevel::Normal ? group->Normal_BossLevel
                                                           : group->Easy_BossLevel;
    // The index counts the skipped ids too, so each boss keeps the level at its own position in
    // the array.
    for (std::size_t i = 0; i < group->BossIDs.size(); ++i)
        if (group->BossIDs[i] > 0)
            if (auto at = LevelAt(bossLevels, i, group->ID)) Add(bosses, group->BossIDs[i], *at);
    AddMonsters(*group, level, monsters);
}
