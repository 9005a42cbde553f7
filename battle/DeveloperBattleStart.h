// The developer start path: `brackmoor --start-battle MODE[:ID]` goes from the title straight into
// a battle, the way tests, benches and golden runs start one without the lobby. Once the title has
// logged in as usual, it builds the mode's battle record from the tables as the mode's window
// would, sends the mode's start call (checked by the backend like any start), applies the answer
// and loads "BattleScene".
//
//   stage:ID    a stage row           reverse:ID   a reverse row
//   dungeon:ID  a daily-dungeon row   endless      the endless wave
//   pvp         a versus battle against the first other player of the versus board around the player
//
// A malformed argument is refused when the command line is read; an id the tables lack, after they
// have loaded: both with a message and exit code 2. A refused start ends the run with exit code 1.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "battle/BattleInfoBase.h"
#include "engine/Routine.h"

struct DeveloperBattle {
    StageType Mode = StageType::None;
    int Id = 0;
};

namespace DeveloperBattleStart {

// "stage:1001" and the rest; nothing, with `error` filled, when the text is not one of the forms.
std::optional<DeveloperBattle> Parse(std::string_view text, std::string& error);

// The battle the run starts with, or none (set from the command line).
inline std::optional<DeveloperBattle> Requested;

// The title's last step under --start-battle: true when it took the run over (the routine then
// runs on the persistent game instance manager), false when there is nothing to start.
bool TakeOverTitle();

engine::Routine CoStartBattle(DeveloperBattle battle);

}  // namespace DeveloperBattleStart
