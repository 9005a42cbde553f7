// What follows a watched pot video, for the pots popup and the pot preview alike: the analytics
// event and the gold reminder, then "OpenAdsChest" sent as a paid claim (PaidClaim.h), the
// chest revealed in the lobby's reveal, the answer applied and its new cards shown.
#pragma once
#include <memory>

#include "backend/RequestEnums.h"
#include "engine/Routine.h"

class PopupGotcha;

// "BuyGoldPot" and the rescheduled reminder for Gold, "BuySilverPot", "BuyBronzePot".
void LogPotVideo(AdsType type);
// `claimed` is set once the backend granted the pot; a refusal leaves it unset.
engine::Routine CoClaimPot(int storeId, AdsType type, std::shared_ptr<bool> claimed);
// The lobby's chest reveal; null (logged) without the lobby's registry.
PopupGotcha* LobbyChestReveal();
