// The round banner of a versus battle: "Round N" played once by its animation, after which it
// closes itself. The battle raises its round counter, opens the banner and waits for it.
#pragma once
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupPVPRound : public WindowBase {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/Battle/PopupPVPRound";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override {}

    std::shared_ptr<WindowResult<>> OpenPopup(int round);

    engine::Ref<engine::Text> mText_Round;
    engine::Ref<engine::Animator> mAnimation;

private:
    static engine::Routine CoPlay(engine::Ref<PopupPVPRound> self);

    std::shared_ptr<WindowResult<>> mResult;
    engine::Coroutine mPlaying;
};
