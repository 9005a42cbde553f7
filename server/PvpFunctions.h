// The backend's versus calls. The opponent, their points, name and skin are the backend's own:
// "GetEnemyUserData" keeps the opponent asked for, "StartPVPBattle" binds them to the open battle
// (OpenBattle.h), and "EndPVPBattle" scores against that record (PvpScoring.h).
//
//   "GetEnemyUserData" {"Id": player id}
//       -> {"UserData": {"CardData", "Deck", "SkinID", "ShamanUpgradeData"} (JSON texts),
//           "Statistics": {"PVP", "PVPDeck", "PlayerLevel"}} (PvpOpponents.h)
//       Refusals: ERR_CHECK_CONDITION (unknown player, or the caller).
//   "StartPVPBattle" {} -> {"PVPTicket": tickets after, "ShamanPass" (when stored)}
//       Refusals, nothing spent, in this order: ERR_CHECK_CONDITION (level below `PVPOpenLevel`,
//       or no opponent asked for), ERR_NOT_AVAILABLE_YET (inside the season's reset window),
//       ERR_DAILYDUNGEON_COUNT_ZERO (no ticket).
//   "EndPVPBattle" {"type": 0 win | 1 lose | 2 draw, "playerID", "nickname", "skinname", "point"}
//       -> {"PVPRecord" (the whole record map, newest kPvpRecordsKept), "GetPVPPoint", "PVPPoint",
//           "GetGold", "Gold", "GrowQuest"}
//       Only "type" is read, and "playerID" must name the bound opponent; the other fields are
//       never used. Refusals: ERR_CHECK_CONDITION (no open versus battle, so also a second end;
//       another opponent; a mistyped body).
#pragma once

namespace server {

class BackendServer;

inline constexpr int kPvpRecordsKept = 20;

void RegisterPvpFunctions(BackendServer& server);

}  // namespace server
