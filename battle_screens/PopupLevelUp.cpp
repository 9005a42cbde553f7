#include "battle_screens/PopupLevelUp.h"

void RegisterLevelUpTemplate() { RegisterStandInTemplate<PopupLevelUp>(PopupLevelUp::TEMPLATE); }
