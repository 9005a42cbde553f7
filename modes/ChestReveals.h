// Opening the chests a claim granted: each chest id of the claim's map, in map order, as often
// as it came, through the claim's own chest call (TReq(chestId), answered by TRes), each one
// revealed in the lobby's chest reveal and then applied. A chest that fails to open is skipped
// (the request layer has shown why); the others still open.
//
//   co_await CoRevealEachChest<RequestOpenChest, ResponseOpenChest>(reply->Chests);
#pragma once
#include <map>

#include "engine/Routine.h"
#include "lobby/LobbyCalls.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"

template <typename TReq, typename TRes>
engine::Routine CoRevealEachChest(std::map<int, int> chests) {
    for (const auto& [chestId, count] : chests)
        for (int i = 0; i < count; ++i) {
            auto opening = LobbyCalls::Send<TReq, TRes>(TReq(chestId), true);
            co_await opening;
            if (!LobbyCalls::Succeeded(opening)) continue;
            if (PopupGotcha* reveal = LobbyChestReveal()) {
                auto shown = reveal->OpenPopup(opening->Result->Chest);
                co_await shown;
            }
            co_await LobbyCalls::CoApply(opening->Result);
        }
}
