// The second half of a coupon: the backend's redemption ("RedeemCoupon", a standard call) puts the
// coupon's item in the inventory; "GetCouponItem" exchanges that item for its goods.
//
//   "GetCouponItem" {"product_name": the item's display name}
//       -> the package reply of a bought package (PurchaseGoods.h: "GetPayCash", "PayCash",
//          "GetGold", "Gold", "Chests" owed, "GetCards", "Cards", "GetHeart", "Heart",
//          "NewGetCardCount", "SkinData"?), plus the quest records the goods moved.
//   The goods are those of the store row named by the coupon's entry in the title configuration
//   ("storeId"), never the client's. The item must be one the player still holds, of a coupon the
//   player redeemed; it is consumed. Refusal (nothing written): ERR_WRONG_COUPON_NUMBER for a
//   missing name, no such redeemed coupon, no item left, or a coupon without a store row.
#pragma once

namespace server {

class BackendServer;

void RegisterCouponFunctions(BackendServer& server);

}  // namespace server
