// A short text that shows and fades by itself, one at a time: a new toast replaces the one
// showing and lasts one whole animation from then. Also the maintenance warning, shown for 10
// seconds of game time.
#pragma once
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"

class ToastManager : public engine::Component {
public:
    static inline engine::Ref<ToastManager> Instance;

    void Awake() override;

    void Show(const std::string& message) { Show(message, engine::Color::White()); }
    void Show(int messageIndex);
    void Show(const std::string& message, engine::Color color);
    void Show(int messageIndex, engine::Color color);
    // The display time is kept for callers; a toast lasts as long as its animation.
    void Show(const std::string& message, float displayTime);
    void Show(int messageIndex, float displayTime);
    void Show(int messageIndex, engine::Color color, float displayTime);

    // The maintenance warning with the time it starts ("HH:mm").
    void ShowCheck(const std::string& time);

    static constexpr float CHECK_DISPLAY_SECONDS = 10;

private:
    engine::Routine CoShowToast(std::string message, engine::Color color);
    engine::Routine CoShowCheck(std::string text);

    engine::Ref<engine::GameObject> mWindow;
    engine::Ref<engine::Text> mToastText;
    engine::Ref<engine::GameObject> mCheckWindow;
    engine::Ref<engine::Text> mCheckText;
    engine::Ref<engine::Animator> mAnimator;
    engine::Coroutine mToast;
};
