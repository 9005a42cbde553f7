// Where the lobby opens and what follows, from the record of the battle just played (the game
// instance manager's next-battle record): the page, and the follow-up windows of that battle.
// A record's follow-ups run once: an entry without a new battle (the title again after a long
// absence) finds the record already taken and opens as after no battle.
#pragma once
#include <memory>

#include "battle/BattleInfoBase.h"
#include "lobby/MainSwipeType.h"

struct LobbyFirstPage {
    MainSwipeType page = MainSwipeType::Main;
    bool adsPot = false;            // the main page's ad-chest offer
    bool infiniteWave = false;      // the endless-wave window
    bool tripleSpeedOffer = false;  // the "x3 Speed Package" offer after a trial of triple speed
    bool pvp = false;               // the player-versus-player window
    bool goToStore = false;         // the store page replaces the page above

    // The choice for a record; null is no battle.
    static LobbyFirstPage For(const BattleInfoBase* record);
    // The choice for the game instance's record, which is then marked taken.
    static LobbyFirstPage TakeFrom(const std::shared_ptr<BattleInfoBase>& record);
    // Forgets which record was taken (tests).
    static void ResetTaken();
};
