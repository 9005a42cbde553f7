// Stand-ins for the lobby's own windows whose screens are not built yet (chapter selection, the
// start popups, auto clear): each opens with its name and a close button and is done when
// closed, with the open operation the lobby and the other screens call. Their issues replace
// each class with the real one under the same name and template.
#pragma once
#include "backend/StandInPopup.h"

class PopupPrepareStage : public StandInPopup {
public:
    Result OpenPanel() { return OpenStandIn(); }
};
class PopupPrepareReverse : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupStageStart : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupReverseStart : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupAutoClear : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};
class PopupAutoClearResult : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};

// Their templates, for the game's start-up.
void RegisterLobbyStandInTemplates();
