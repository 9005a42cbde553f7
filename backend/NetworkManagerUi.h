// What the network layer shows on screen: its one-button error popups and the click blocker.
// The game gives NetworkManager the implementation over the global popup and the blocker
// window; without one, LoggedNetworkUi writes the popups to the log and answers them at once.
#pragma once
#include <memory>
#include <string>

#include "framework/WindowResult.h"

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
