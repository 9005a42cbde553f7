// Refills of hearts ("HE") and player-versus-player tickets ("PV") bought with gems or given
// after a rewarded video. Amounts and prices are the game settings'; one transaction per call.
//
//   "RechargeHeart" {}          HeartRechargeCount hearts for HeartPrice gems
//                               -> {"PayCash", "FreeCash", "Heart"}
//   "RechargePVPTicket" {}      PVPTicketBuyRecharge tickets for PVPTicketRechargePrice gems
//                               -> {"Ticket", "FreeCash", "PayCash"}
//   "RechargeHeartWithAds" {}   HeartRechargeCount hearts; cool-down key "RechargeHeart"
//                               -> {"Heart", "AdsTime"}
//   "GetFreePVPTicket" {}       one ticket; cool-down key "PVP" -> {"AdsTime", "Ticket"}
// Refusals (nothing written): ERR_NOT_ENOUGH_GEM (fewer gems than the price), ERR_NOT_AVAILABLE_YET
// (the video's cool-down runs), ERR_CHECK_CONDITION (a setting of 0 or less: nothing to sell).
#pragma once

namespace server {

class BackendServer;

void RegisterRechargeFunctions(BackendServer& server);

}  // namespace server
