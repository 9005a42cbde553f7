// The free-gem video claim the bead purchase and skin colour popups share: a popup marks that it
// asked for the video and claims on ADS_FINISH_FREE_GEM only when it asked and is shown, so one
// video grants once whichever screens are alive. The claim is sent again only after a transport
// failure; a refusal ends it after its popup.
//
//   void OnClickGetFreeGem() { mFreeGem.AskVideo(); }
//   void AdsFinishFreeGem(...) { if (mFreeGem.TakeFinishedVideo(IsCanvasActive())) StartCoroutine(
//       CoClaimFreeGem(mObj_FreeGem, [self] { self->ShowGems(); })); }
#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class FreeGemVideo {
public:
    // Shows the rewarded video of free gems and remembers that this screen asked.
    void AskVideo();
    // A finished video is this screen's to claim: it asked and is shown. Clears the request.
    bool TakeFinishedVideo(bool shown);

private:
    bool mAsked = false;
};

// Sends the claim; on success applies it, hides `button`, shows the gems granted (not waited
// for) and calls `afterwards`.
engine::Routine CoClaimFreeGem(engine::Ref<engine::GameObject> button, std::function<void()> afterwards);

// Whether the free-gem video may be offered now (no "FreeGem" cool-down running).
bool IsFreeGemVideoReady();
