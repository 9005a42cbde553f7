/*
 * Opens the owed chests strictly one after another: request, reveal, then apply.
 */
#include "modes/RewardChests.h"

#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "lobby/LobbyCalls.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"

// The map is taken by value because the loop goes on across waits.
engine::Routine CoOpenDailyRewardChests(std::map<int, int> chests) {
    for (const auto& [chestId, count] : chests)
        for (int i = 0; i < count; ++i) {
            auto opening =
                LobbyCalls::Send<RequestOpenDailyRewardChest, ResponseOpenDailyRewardChest>(RequestOpenDailyRewardChest(chestId), true);
            co_await opening;
            if (!LobbyCalls::Succeeded(opening)) {
                if (opening->ErrorPopup) co_await opening->ErrorPopup;
                // Leaves only the inner loop, so the next chest id is still tried.
                break;   // the backend owes no more of this id, or cannot be reached
            }
            if (PopupGotcha* reveal = LobbyChestReveal()) {
                auto shown = reveal->OpenPopup(opening->Result->Chest);
                co_await shown;
            }
            // Applied even when no reveal window exists.
            co_await LobbyCalls::CoApply(opening->Result);
        }
}
