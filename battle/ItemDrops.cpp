/*
 * Pickups go round a loop: CalculateDropItem rolls, CreateOrGetItem takes a pooled pickup or
 * starts a load, and both ways end in Place, which activates the pickup and records it as alive.
 * GatherItems sends the live pickups to the shaman, where they raise HasArrived. The manager does
 * not act on that flag: gathering waits until a user hands the pickups to ReturnToPool.
 * SetupCurrentStage has to run before the first roll, since without its rows nothing drops.
 */
#include <algorithm>
#include <string>

#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/ItemDropController.h"
#include "battle/ItemDropManager.h"
#include "data/DataManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/BundleNames.h"

using engine::Routine;

namespace {

// The pickup's object: its picture and its controller.
void EnsureItemTemplate() {
    engine::BundleTemplates::Register(BundleNames::Battle_Prefab, ItemDropManager::ITEM_PREFAB, [](engine::GameObject& root) {
        auto* sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "ItemDrop";
        sprite->size = {0.5f, 0.5f};
        sprite->sortingOrder = 10;
        root.AddComponent<ItemDropController>();
    });
}

// Eases in and out, so the bob slows down at both turning points. For t = 0.25 the result is
// 0.0625 * 2.5 = 0.156, for t = 0.5 it is 0.5.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// ---- the pickup ----

void ItemDropController::Awake() { mSprite = engine::Ref<engine::SpriteRenderer>(gameObject().GetComponent<engine::SpriteRenderer>()); }

// Makes a reused pickup fresh: old movement stops first, then both flags clear so that
// MoveToSummoner can start a new flight. The object must already stand at its place, because
// CoBobbing takes the current position as the top of the bob.
void ItemDropController::SetupData(const RewardGroupProto& proto) {
    StopAllCoroutines();
    mIsMove = false;
    mArrived = false;
    mProto = proto;
    StartCoroutine(CoBobbing());
}

Routine ItemDropController::CoBobbing() {
    const engine::Vector3 start = transform().Position();
    const engine::Vector3 down = start - engine::Vector3{0, 0.1f, 0};
    while (true) {
        // Each half lasts about one second. Moving between two fixed points, rather than adding
        // offsets, keeps the pickup from drifting.
        for (float t = 0; t <= 1; t += engine::Time::DeltaTime()) {
            transform().SetPosition(engine::Vector3::Lerp(start, down, SmoothStep(t)));
            co_await engine::NextFrame();
        }
        for (float t = 0; t <= 1; t += engine::Time::DeltaTime()) {
            transform().SetPosition(engine::Vector3::Lerp(down, start, SmoothStep(t)));
            co_await engine::NextFrame();
        }
        co_await engine::NextFrame();
    }
}

void ItemDropController::MoveToSummoner() {
    // CoGatherItems calls this on every frame; without the guard the flight would restart each
    // time.
    if (mIsMove) return;
    mIsMove = true;
    StopAllCoroutines();
    StartCoroutine(CoMoveToSummoner());
}

Routine ItemDropController::CoMoveToSummoner() {
    while (true) {
        auto* manager = BattleManager::Instance.Get();
        engine::GameObject* shaman = manager ? manager->ShamanObject() : nullptr;
        if (!shaman) co_return;
        // Read anew each frame, so a shaman that moves is followed. At 0.02 seconds a frame the
        // pickup covers 5 * 0.02 = 0.1 units.
        const engine::Vector3 goal = shaman->transform().Position();
        const engine::Vector3 here = transform().Position();
        if (ExtensionComponents::ChangeVector3Int(here) == ExtensionComponents::ChangeVector3Int(goal)) {
            mArrived = true;
            co_return;
        }
        transform().SetPosition(engine::Vector3::MoveTowards(here, goal, FLY_SPEED * engine::Time::DeltaTime()));
        co_await engine::NextFrame();
    }
}

// ---- the manager ----

engine::RandomGenerator& ItemDropManager::Random() {
    auto* manager = BattleManager::Instance.Get();
    return manager ? manager->Random() : mFallbackRandom;
}

void ItemDropManager::SetupCurrentStage(const StageProto& stage) {
    mStageProto = std::make_shared<const StageProto>(stage);
    mRewardGroupList.clear();
    for (const auto& [id, row] : DataManager::RewardGroups())
        if (row.GroupID == stage.RewardGroupID) mRewardGroupList.push_back(row);
}

void ItemDropManager::CalculateDropItem(engine::Vector3 position) {
    for (const auto& row : mRewardGroupList) {
        int roll = Random().Range(0, 100);
        if (row.Easy_RewardItemPercent >= static_cast<float>(roll)) {
            engine::Log::Message("ItemDropManager: roll " + std::to_string(roll) + " drops reward row " + std::to_string(row.ID));
            CreateOrGetItem(row, position);
        }
    }
}

void ItemDropManager::CreateOrGetItem(const RewardGroupProto& row, engine::Vector3 position) {
    auto& pool = mDic_Items[row.ID];
    // Entries whose object was destroyed while waiting are thrown away here until a live one turns
    // up or the queue is empty.
    while (!pool.empty()) {
        auto item = pool.front();
        pool.pop_front();
        if (auto* pickup = item.Get()) {
            Place(*pickup, row, position);
            return;
        }
    }
    StartCoroutine(CoLoadItem(row, position));
}

// The position is set before SetupData starts the bobbing from it, and the object is activated
// before its coroutine starts.
void ItemDropManager::Place(ItemDropController& item, const RewardGroupProto& row, engine::Vector3 position) {
    item.transform().SetPosition(position);
    item.transform().localScale = {0.3f, 0.3f, 0.3f};
    item.gameObject().SetActive(true);
    item.SetupData(row);
    mList_AliveItems.emplace_back(&item);
}

// The row is taken by value: the load outlasts the caller, and SetupCurrentStage may clear the
// list the row came from meanwhile.
Routine ItemDropManager::CoLoadItem(RewardGroupProto row, engine::Vector3 position) {
    EnsureItemTemplate();
    auto request = engine::BundleTemplates::LoadAsync(BundleNames::Battle_Prefab, ITEM_PREFAB);
    co_await request;
    if (!request->asset) co_return;
    engine::GameObject* parent = engine::GameObject::Find("ItemPool");
    auto copy = engine::Instantiate(request->asset, parent);
    auto* item = copy ? copy->GetComponent<ItemDropController>() : nullptr;
    if (item) Place(*item, row, position);
}

void ItemDropManager::ReturnToPool(ItemDropController* item) {
    if (!item) return;
    // Filed under the row the pickup stands for now, which stays set until the next SetupData.
    auto& pool = mDic_Items[item->ID()];
    engine::Ref<ItemDropController> ref(item);
    // A pickup given back twice would be handed out twice.
    if (std::find(pool.begin(), pool.end(), ref) != pool.end()) return;
    pool.push_back(ref);
    item->StopAllCoroutines();
    item->gameObject().SetActive(false);
    std::erase(mList_AliveItems, ref);
}

std::size_t ItemDropManager::AliveCount() const {
    return static_cast<std::size_t>(std::count_if(mList_AliveItems.begin(), mList_AliveItems.end(),
                                                  [](const auto& r) { return static_cast<bool>(r); }));
}

std::size_t ItemDropManager::PooledCount(int rowId) const {
    auto it = mDic_Items.find(rowId);
    return it == mDic_Items.end() ? 0 : it->second.size();
}

engine::Coroutine ItemDropManager::GatherItems() { return StartCoroutine(CoGatherItems()); }

Routine ItemDropManager::CoGatherItems() {
    while (true) {
        // A destroyed pickup can no longer be returned, so it is removed here or the wait would
        // not end. Pickups placed during the gathering join in, as the list is walked again each
        // frame.
        std::erase_if(mList_AliveItems, [](const auto& r) { return !r; });
        if (mList_AliveItems.empty()) co_return;
        for (const auto& item : mList_AliveItems)
            if (auto* pickup = item.Get()) pickup->MoveToSummoner();
        co_await engine::NextFrame();
    }
}
