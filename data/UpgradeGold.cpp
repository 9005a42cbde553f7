/*
 * Finds the discount skin in the tables and takes its share off an upgrade price, rounding the
 * discount up to whole gold.
 */
#include "data/UpgradeGold.h"

#include <cmath>

#include "data/DataManager.h"

namespace UpgradeGold {

const CharacterSkinProto* DiscountSkin() {
    for (const auto& [id, row] : DataManager::CharacterSkins())
        if (row.SkinBuffType == SkinBuffType::UpgradeGoldDecrease) return &row;
    return nullptr;
}

int Discounted(int price, float value, int colours) {
    if (colours <= 0 || price <= 0) return price < 0 ? 0 : price;
    const float discount = value * static_cast<float>(colours) * static_cast<float>(price);
    // Price 10, value 0.25 and one colour: the discount 2.5 becomes 3, leaving 7.
    const float left = static_cast<float>(price) - std::ceil(discount);
    // Written as a negation so that NaN also ends at 0 instead of reaching the cast.
    if (!(left > 0)) return 0;
    // A negative value can't raise the price.
    return left >= static_cast<float>(price) ? price : static_cast<int>(left);
}

int NeedGold(int price, int colours) {
    const CharacterSkinProto* skin = DiscountSkin();
    return skin ? Discounted(price, skin->Value, colours) : Discounted(price, 0, 0);
}

}  // namespace UpgradeGold
