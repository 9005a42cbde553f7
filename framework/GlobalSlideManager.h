// Slide-in notices (a daily quest completed, a pass level reached) shown one after another:
// each stays mDisplayTime seconds of game time, with a real-time gap of mDelayTime after it.
// The queue has no limit; only ClearMessages drops notices.
#pragma once
#include <deque>
#include <string>

#include "engine/Animator.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"

enum class SlideMessageType { None = 0, DailyQuest = 1, ShamanPass = 2, Synergy = 3, System = 4 };
BRACKMOOR_ENUM(SlideMessageType, None, DailyQuest, ShamanPass, Synergy, System)

class GlobalSlideManager : public engine::Component {
public:
    // The type travels with the notice; it does not change how it shows.
    struct Message {
        SlideMessageType Type = SlideMessageType::None;
        std::string Text;
        engine::Color TextColor = engine::Color::White();
    };

    static inline engine::Ref<GlobalSlideManager> Instance;

    engine::Color SystemColor = engine::Color::White();
    float mDisplayTime = 2.5f;
    float mDelayTime = 0.5f;

    void Awake() override;

    void QueueMessages(SlideMessageType type, const std::string& text);
    void QueueMessages(SlideMessageType type, int text);
    // Drops the notices not shown yet; the one showing finishes.
    void ClearMessages() { mMessageQueue.clear(); }
    // Puts the notice up and plays its animation once.
    void ShowMessage(const Message& message);

    std::size_t QueuedCount() const { return mMessageQueue.size(); }

private:
    engine::Routine CoDisplayLoop();
    engine::Routine CoShowMessage();

    engine::Ref<engine::Text> mText;
    engine::Ref<engine::GameObject> mMessageObj;
    engine::Ref<engine::Animator> mAnimator;
    std::deque<Message> mMessageQueue;
    engine::Coroutine mShowing;
};
