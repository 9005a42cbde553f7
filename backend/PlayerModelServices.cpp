/*
 * Clears the shared service hooks and reads texts through one of them.
 */
#include "backend/PlayerModelServices.h"

void PlayerModelServices::Reset() {
    // A hook added to the struct needs its line here, or it survives a reset.
    RequestCurrencyRefresh = nullptr;
    SendPurchase = nullptr;
    OpenNewCardPopup = nullptr;
    QueueSlideMessage = nullptr;
    ShowToast = nullptr;
    OpenHeartRechargePopup = nullptr;
    OpenYesNoPopup = nullptr;
    OpenStorePage = nullptr;
    GetText = nullptr;
    GetFirstLegendReview = nullptr;
    SetFirstLegendReview = nullptr;
    SetLastLoginTime = nullptr;
}

std::string PlayerModelServices::Text(int id) {
    if (GetText) return GetText(id);
    return "#" + std::to_string(id);
}
