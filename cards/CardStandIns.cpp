#include "cards/CardStandIns.h"

#include "cards/ProfileTemplates.h"

void RegisterCardStandInTemplates() {
    RegisterProfileTemplates();
}
