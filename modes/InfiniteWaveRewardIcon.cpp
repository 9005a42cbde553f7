/*
 * Answers what the slots, the list cell and the window ask about a milestone, reading the player
 * model afresh on each call. NormalSide and PassSide reduce a table row to one common shape, so
 * ShowIcon needs no knowledge of which side it draws. Without a player model nothing counts as
 * reached, taken or owned.
 */
#include "modes/InfiniteWaveRewardIcon.h"

#include "backend/UserManager.h"
#include "framework/BundleImageLoading.h"
#include "framework/ResourceManager.h"

namespace InfiniteWaveRewardIcon {

namespace {

// The pointer leads into the model's own map, so it is used at once and not kept.
const ::InfiniteWaveData* Record(int milestoneId) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return nullptr;
    auto it = model->InfiniteWaveData.find(milestoneId);
    return it == model->InfiniteWaveData.end() ? nullptr : &it->second;
}

}  // namespace

Side NormalSide(const InfiniteWaveProtoData& row) {
    // The values follow the order of Side's fields: type, value, bundle, resource.
    return {row.NormalRewardType, row.NormalRewardValue, row.NormalBundleNames, row.NormalResourceNames};
}

Side PassSide(const InfiniteWaveProtoData& row) {
    return {row.PassRewardType, row.PassRewardValue, row.PassBundleNames, row.PassResourceNames};
}

bool Reached(const InfiniteWaveProtoData& row) {
    const UserManager* model = UserManager::Instance.Get();
    // The best wave itself counts: with a best of 30, milestone 30 is reached and 40 is not.
    return model && model->MaxInfiniteWave >= row.ConditionWave;
}

bool IsNormalTaken(int milestoneId) {
    const ::InfiniteWaveData* record = Record(milestoneId);
    return record && record->IsNormalBuy;
}

bool IsPassTaken(int milestoneId) {
    const ::InfiniteWaveData* record = Record(milestoneId);
    return record && record->IsPayBuy;
}

bool HasPass() {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->HasInfiniteWavePayReward;
}

// The size comes back at once, even while art is still loading, so the caller can resize the icon
// right away: 60 for a currency, 80 for a card or chest.
float ShowIcon(engine::Component* owner, engine::Image* icon, const Side& side, engine::Coroutine& load) {
    if (!icon) return 0;
    const ResourceManager* art = ResourceManager::Instance.Get();
    const ResourceManager::Sprite* sprite = nullptr;
    switch (side.type) {
        case RewardItemType::Gem: sprite = art ? &art->CurrencyGem : nullptr; break;
        case RewardItemType::Gold: sprite = art ? &art->CurrencyGold : nullptr; break;
        case RewardItemType::Heart: sprite = art ? &art->CurrencyHeart : nullptr; break;
        case RewardItemType::UpgradeBead: sprite = art ? &art->CurrencyBead : nullptr; break;
        case RewardItemType::Card:
        case RewardItemType::Chest:
            // An earlier art load still running could finish late and put its picture over the new
            // one; it is stopped before its handle is overwritten.
            if (owner && !load.IsDone()) owner->StopCoroutine(load);
            if (owner) load = ExtensionComponents::LoadImageAsync(owner, icon, side.bundle, side.resource);
            return ART_ICON_SIZE;
        default: return 0;
    }
    // Without the resource manager the old sprite stays, yet the currency size is still returned.
    if (sprite) icon->sprite = *sprite;
    return CURRENCY_ICON_SIZE;
}

}  // namespace InfiniteWaveRewardIcon
