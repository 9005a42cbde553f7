/*
 * Registers the card screens' templates in one call, running each group's function in turn.
 */
#include "cards/CardTemplates.h"

#include "cards/CardStandIns.h"

void RegisterCardTemplates() {
    RegisterCardStandInTemplates();
    RegisterCardPopupTemplates();
    RegisterDeckTemplates();
    RegisterSynergyTemplates();
    RegisterSynthesisTemplates();
    RegisterCardPageTemplates();
}
