#include "cards/CardStandIns.h"

#include "cards/ProfileTemplates.h"

void RegisterCardStandInTemplates() {
    RegisterStandInTemplate<PopupApplySynergy>("Prefab/UI/Main/PopupApplySynergy");
    RegisterProfileTemplates();
    RegisterStandInTemplate<PopupPVPDeckSetting>("Prefab/UI/Main/PopupPVPDeckSetting");
    RegisterStandInTemplate<PopupSetSynergy>("Prefab/UI/Main/PopupSetSynergy");
    RegisterStandInTemplate<PopupSynthesisResult>("Prefab/UI/Main/PopupSynthesisResult");
}
