// What the network layer shows on screen: its one-button error popups and the click blocker.
// WindowNetworkUi (the default) shows them through the global popup and the blocker window;
// while those do not exist (tools, early start-up) it falls back to LoggedNetworkUi, which
// writes the popups to the log and answers them at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/WindowResult.h"

class NetworkClickBlocker;

class NetworkUi {
public:
    using Result = std::shared_ptr<WindowResult<bool>>;
    virtual ~NetworkUi() = default;
    // The one-button system popup by string-table ids, back key allowed.
    virtual Result ShowPopup(int titleId, int textId, int buttonId) = 0;
    // The same with texts (a backend's own error message).
    virtual Result ShowPopup(const std::string& title, const std::string& text, const std::string& button) = 0;
    // Covers (true) or uncovers the screen with the loading blocker.
    virtual void SetBlocking(bool visible) = 0;
};

class LoggedNetworkUi : public NetworkUi {
public:
    Result ShowPopup(int titleId, int textId, int buttonId) override;
    Result ShowPopup(const std::string& title, const std::string& text, const std::string& button) override;
    void SetBlocking(bool visible) override;
};

class WindowNetworkUi : public LoggedNetworkUi {
public:
    // `clickBlocker` names the blocker window at the moment it is needed.
    explicit WindowNetworkUi(std::function<engine::Ref<NetworkClickBlocker>()> clickBlocker)
        : mClickBlocker(std::move(clickBlocker)) {}
    Result ShowPopup(int titleId, int textId, int buttonId) override;
    Result ShowPopup(const std::string& title, const std::string& text, const std::string& button) override;
    void SetBlocking(bool visible) override;

private:
    std::function<engine::Ref<NetworkClickBlocker>()> mClickBlocker;
};
