/*
 * Registers the window classes under their template paths, which has to happen before the first of
 * them is opened.
 */
#include "lobby/LobbyStandIns.h"

void RegisterLobbyStandInTemplates() {
    RegisterStandInTemplate<PopupStageStart>("Prefab/UI/Main/PopupStageStart");
    RegisterStandInTemplate<PopupReverseStart>("Prefab/UI/Main/PopupReverseStart");
    RegisterStandInTemplate<PopupAutoClear>("Prefab/UI/Main/PopupAutoClear");
    RegisterStandInTemplate<PopupAutoClearResult>("Prefab/UI/Main/PopupAutoClearResult");
}
