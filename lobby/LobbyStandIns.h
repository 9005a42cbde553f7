// Stand-ins for the lobby's own windows whose screens are not built yet (the start popups, auto
// clear): each opens with its name and a close button and is done when closed, with the open
// operation the lobby and the other screens call. Their issues replace each class with the real
// one under the same name and template.
#pragma once
#include "backend/StandInPopup.h"
#include "data/StageRows.h"

class PopupStageStart : public StandInPopup {
public:
    Result OpenPopup(const StageProto&) { return OpenStandIn(); }
};
class PopupReverseStart : public StandInPopup {
public:
    Result OpenPopup(const ReverseProto&) { return OpenStandIn(); }
};
class PopupAutoClear : public StandInPopup {
public:
    Result OpenPopup(const StageProto&) { return OpenStandIn(); }
    Result OpenPopup(const ReverseProto&) { return OpenStandIn(); }
};
class PopupAutoClearResult : public StandInPopup {
public:
    Result OpenPopup() { return OpenStandIn(); }
};

// Their templates, for the game's start-up.
void RegisterLobbyStandInTemplates();
