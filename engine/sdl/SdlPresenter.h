// The game in a desktop window: a portrait window showing the 720x1280 reference screen scaled to
// fit (bars where the window's shape differs), redrawn every frame from the live objects (see
// DrawList.h). The mouse (and touch, which SDL hands over as the mouse) gives taps and drags, the
// wheel scrolls, Escape is the back key, focus changes reach Application::SetFocus and closing
// the window quits. Sound plays through the device when there is one, silently when not.
//
// Frames are drawn into a picture of the window's size first, so a screenshot can be taken of
// the last frame at any time.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/Presenter.h"

namespace engine {

class SdlPresenter : public Presenter {
public:
    // Opens the window; null, with the reason logged, when no window can be had.
    static std::unique_ptr<SdlPresenter> Open(const std::string& title);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    void PollInput(Engine& engine) override;
    void Present(Engine& engine) override;
    bool RealTime() const override { return true; }

    // Writes the last frame drawn as PNG. False, with the reason logged, when nothing was drawn yet
    // or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Figures' names and the animations they play written under them (off by default).
    void SetDebugLabels(bool on);
    // Sprite names drawn so far that have no picture (a box stood in for each), and figures drawn
    // without one ("<bundle>/<name>", a shape stood in). Under --trace the
    // count (and the names) is printed when the window closes.
    std::set<std::string> MissingSprites() const;
    // The window's size in pixels.
    int Width() const;
    int Height() const;

private:
    struct Impl;
    explicit SdlPresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
