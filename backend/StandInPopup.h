// The window of a screen whose own behaviour is not built yet: it opens on top of the stack with
// its window's name as a title and a close button, and its result is done when it closes (the
// close button or the back key). Every window the lobby's registry serves has a template, so a
// caller that waits on such a window goes on as soon as the player closes it. A screen's own
// issue replaces the stand-in class with the real one under the same name and template path.
//
//   class PopupRank : public StandInPopup {
//   public:
//       Result OpenPopup() { return OpenStandIn(); }
//   };
//   RegisterStandInTemplate<PopupRank>("Prefab/UI/Main/PopupRank");
#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class StandInPopup : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    Type WindowType() const override { return Type::Popup; }
    // Opens the window; the result is done when it closes. Opened again while open, the earlier
    // opener's result is done first.
    Result OpenStandIn();
    void Close() override;
    void OnBackButton() override { Close(); }
    // Whether the window is open (on the stack and shown).
    bool IsOpen() const { return static_cast<bool>(mResult); }

private:
    Result mResult;
};

// The stand-in's layout on the popup root: the dimmed background, a window with the title
// ("Text_Title") and a close button ("Button_Close") bound to Close.
void BuildStandInPopup(engine::GameObject& root, StandInPopup& popup, const std::string& title);

// Registers the template at `path` for the window class T; the root (named after the path's last
// part) carries T and the title shows that name.
template <typename T>
void RegisterStandInTemplate(const std::string& path) {
    std::string title = path.substr(path.rfind('/') + 1);
    engine::Resources::RegisterTemplate(path, [title](engine::GameObject& root) {
        BuildStandInPopup(root, *root.AddComponent<T>(), title);
    });
}
