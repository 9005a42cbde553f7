// Opening the chests a login reward or an achievement owes: each chest id of the reply's map as
// often as its count, through "OpenDailyRewardChest", each revealed in the lobby's chest reveal
// and then applied. A chest the backend refuses (or cannot be reached for) shows the request's
// error popup; once it is closed the routine goes on with the next id.
//
//   co_await CoOpenDailyRewardChests(reply->Chests);
#pragma once
#include <map>

#include "engine/Routine.h"

engine::Routine CoOpenDailyRewardChests(std::map<int, int> chests);
