// The login road's answer: only the backend's player id, whether this login created the
// account, and the session ticket survive from the backend's login result.
#pragma once
#include <string>

#include "engine/Json.h"

struct ResponseLogin {
    std::string Id;
    bool NewlyCreated = false;
    std::string SessionTicket;
};
BRACKMOOR_JSON(ResponseLogin, (Id, "PlayFabId"), (NewlyCreated, "NewlyCreated"), (SessionTicket, "SessionTicket"))
