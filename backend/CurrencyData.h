// The wallet, under the backend's virtual-currency codes, and the currencies a price names.
#pragma once
#include "engine/Enum.h"
#include "engine/Json.h"
#include "framework/CurrencyType.h"

class CurrencyData {
public:
    int Gold = 0;
    int FreeCash = 0;
    int PayCash = 0;
    int Heart = 0;
    int UpgradeBead = 0;
    int HonorBell = 0;
    int PVPTicket = 0;

    // The gems shown and spent.
    int Cash() const { return FreeCash + PayCash; }
};
BRACKMOOR_JSON(CurrencyData, (Gold, "GO"), (FreeCash, "FC"), (PayCash, "PC"), (Heart, "HE"), (UpgradeBead, "UB"),
               (HonorBell, "HB"), (PVPTicket, "PV"))
