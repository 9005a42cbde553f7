#include "units/UnitWiring.h"

#include "units/BattleFigures.h"
#include "units/ShamanManager.h"

void WireUnits() {
    ShamanManager::RegisterSceneChangeReset();
    RegisterBattleFigures();
}
