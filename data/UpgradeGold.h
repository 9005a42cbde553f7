// The gold of one card-upgrade step after the upgrade-gold skin's discount. The client shows and
// checks this price and the backend charges it, so both call this one function.
//
//   int price = UpgradeGold::NeedGold(row->NeedGold, coloursOwnedOfTheDiscountSkin);
#pragma once

struct CharacterSkinProto;

namespace UpgradeGold {

// The skin that lowers upgrade gold: the first shown skin row whose buff is UpgradeGoldDecrease;
// null when the tables have none.
const CharacterSkinProto* DiscountSkin();

// price - ceil(value x colours x price) in single precision, never below 0 (a large discount or
// many colours would otherwise pay the player). No colours, no discount.
int Discounted(int price, float value, int colours);

// The same with the tables' discount skin; `colours` is how many colours of it the player owns
// (0 when none). The full price when the tables have no such skin.
int NeedGold(int price, int colours);

}  // namespace UpgradeGold
