// The end of an endless-wave run: the wave reached and the player's best, the entry animation,
// retry and lobby. A run at the trial triple speed puts the saved battle speed back to x1; a retry
// keeps the trial flag on the new run. The back key does nothing.
#pragma once
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupInfiniteWaveResult : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupInfiniteWaveResult";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup();
    void OnClickRetry();
    void OnClickLobby();

    engine::Ref<engine::Text> mText_CurrentWave;
    engine::Ref<engine::Text> mText_MaxWave;
    engine::Ref<engine::Animator> mAnim;

private:
    std::shared_ptr<WindowResult<>> mResult;
};
