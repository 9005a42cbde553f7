/*
 * Feeds queued notices one by one to a single text and animation. Queueing only appends; the loop
 * started in Awake takes the front notice, shows it and waits before looking again.
 */
#include "framework/GlobalSlideManager.h"

#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"
#include "framework/StringTable.h"

void GlobalSlideManager::Awake() {
    auto& root = gameObject();
    mText = FindControl<engine::Text>(root, "Text");
    mMessageObj = FindControlRef(root, "MessageObj");
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    // Keeps the animation from playing until a notice starts it.
    if (auto* animator = mAnimator.Get()) animator->SetEnabled(false);
    if (auto* notice = mMessageObj.Get()) notice->SetActive(false);
    StartCoroutine(CoDisplayLoop());
    Instance = engine::Ref<GlobalSlideManager>(this);
}

void GlobalSlideManager::QueueMessages(SlideMessageType type, const std::string& text) {
    mMessageQueue.push_back({type, text, engine::Color::White()});
}

void GlobalSlideManager::QueueMessages(SlideMessageType type, int text) {
    QueueMessages(type, StringTable::GetString(text));
}

void GlobalSlideManager::ShowMessage(const Message& message) {
    if (auto* text = mText.Get()) {
        text->text = message.Text;
        text->color = message.TextColor;
    }
    // A direct call can arrive while a notice is still playing. The old routine must stop first,
    // or its end would hide the new notice.
    if (!mShowing.IsDone()) StopCoroutine(mShowing);
    mShowing = StartCoroutine(CoShowMessage());
}

// Our animations do not switch objects, so the notice is shown for as long as it plays.
engine::Routine GlobalSlideManager::CoShowMessage() {
    if (auto* notice = mMessageObj.Get()) notice->SetActive(true);
    co_await ExtensionComponents::StartUIAnimation(this, mAnimator.Get());
    if (auto* notice = mMessageObj.Get()) notice->SetActive(false);
}

engine::Routine GlobalSlideManager::CoDisplayLoop() {
    while (true) {
        if (!mMessageQueue.empty()) {
            Message message = std::move(mMessageQueue.front());
            mMessageQueue.pop_front();
            ShowMessage(message);
            co_await engine::WaitForSeconds(mDisplayTime);
        }
        // Also the polling interval of an empty queue. With the default times and normal game
        // speed, three queued notices start about 0, 3 and 6 seconds in (2.5 shown plus 0.5 gap).
        co_await engine::WaitForSecondsRealtime(mDelayTime);
    }
}
