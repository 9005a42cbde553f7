/*
 * Puts the game in an SDL window: it opens the window, turns SDL's events into engine input and
 * application state, and shows the frames. Open builds window, renderer, frame picture, painter
 * and sound in that order, and Impl owns them all and takes them down again. Present fits the
 * frame picture to the window, paints the world's draw list into it and copies it to the screen;
 * SaveScreenshot later reads that same picture. FitFrame changes the frame size, the ViewFit and
 * the Screen values together, so that painting and mouse positions agree.
 */
#include "engine/sdl/SdlPresenter.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Application.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/PointerGesture.h"
#include "engine/Screen.h"
#include "engine/UiInput.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/Trace.h"
#include "engine/sdl/SdlPainter.h"

namespace engine {
namespace {
// The window's first size: the reference screen at this share, unless the desktop is smaller.
constexpr int kStartWidth = 405, kStartHeight = 720;
// Reference pixels one wheel notch scrolls.
constexpr float kWheelStep = 60;

// Call this right after the failure, before another SDL call can replace the error text.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }
}  // namespace

// Open may give up halfway, so the destructor has to cope with any of these pointers still being
// null.
struct SdlPresenter::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    // In pixels of the renderer's output, which on a high-density display are more than the
    // window's own units.
    int frameWidth = 0, frameHeight = 0;
    // Whether the present frame picture has been painted; a newly made one has no defined content.
    bool drawn = false;
    // Remembers that TTF_Init succeeded, so TTF_Quit is called only to match it.
    bool ttf = false;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<SdlAudio> audio;
    PointerGesture pointer;
    ViewFit fit;

    ~Impl() {
        // The installed output is a bare pointer to this object, so it must be withdrawn before
        // the object goes. An output that someone else has installed since is left in place.
        if (audio && AudioOutput::Current() == audio.get()) AudioOutput::Install(nullptr);
        audio.reset();
        // The painter's caches hold textures of the renderer and fonts, so it must go before both
        // the renderer and TTF_Quit.
        painter.reset();
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    // A window point (SDL's mouse coordinates) as a reference point.
    Vector2 ToReference(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        // Mouse positions come in window units but the fit works in output pixels: with a 405 wide
        // window and 810 pixels of output, x 100 becomes 200. The lower bound of 1 avoids dividing
        // by zero.
        float kx = static_cast<float>(frameWidth) / static_cast<float>(std::max(ww, 1));
        float ky = static_cast<float>(frameHeight) / static_cast<float>(std::max(wh, 1));
        return fit.ToReference({static_cast<float>(x) * kx, static_cast<float>(y) * ky});
    }

    // Keeps the frame picture at the renderer's output size.
    bool FitFrame() {
        int w = 0, h = 0;
        // A window without a usable size keeps its old frame picture and counts as success; only
        // having no picture at all is a failure.
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return frame != nullptr;
        if (frame && w == frameWidth && h == frameHeight) return true;
        // If the new picture can't be made, frame stays null, so the next call tries again even at
        // an unchanged size.
        if (frame) SDL_DestroyTexture(frame);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame) {
            Log::Error("SdlPresenter: " + SdlError("cannot make the frame picture"));
            return false;
        }
        frameWidth = w;
        frameHeight = h;
        // The new picture is still unpainted, so screenshots are refused until the next Present.
        drawn = false;
        fit = ViewFit::For(w, h);
        Screen::width = w;
        Screen::height = h;
        // A desktop window has no notch or rounded corners to avoid, so all of it is safe area.
        Screen::safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        return true;
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The button may be released while another window has the focus, so the gesture is
                // dropped rather than left hanging.
                pointer.Cancel();
                Application::SetFocus(false);
                break;
            // A minimised window is the app in the background: the battle's steps stop with it.
            case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
            // SDL also sends SDL_QUIT when the last window closes; both ask for the same exit code
            // 0.
            case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
            default: break;
        }
    }

    void OnEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(0); break;
            case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    SDL_CaptureMouse(SDL_TRUE);  // a drag may leave the window
                    pointer.Press(ToReference(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the button held is ignored, so hovering produces no input.
                if (pointer.Pressed()) pointer.Move(ToReference(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointer.Release(ToReference(e.button.x, e.button.y));
                    SDL_CaptureMouse(SDL_FALSE);
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The scroll is posted at the mouse's present position, so it can go to what lies
                // under the pointer.
                SDL_GetMouseState(&x, &y);
                // With flipped (natural) scrolling SDL reports the values reversed, and this sign
                // undoes it. One normal notch away from the user is preciseY 1 and gives a delta
                // of -60.
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                InputEvent scroll;
                scroll.kind = InputKind::Scroll;
                scroll.position = ToReference(x, y);
                // Turning the wheel away shows what is above: the content moves down.
                scroll.delta = Vector2{-e.wheel.preciseX, -e.wheel.preciseY} * (kWheelStep * sign);
                Input::Post(std::move(scroll));
                break;
            }
            case SDL_TEXTINPUT:
                // Typed text is dropped when no field has the focus.
                if (auto* field = UiInput::FocusedField()) field->Insert(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Back is checked before the text field, so Escape works while typing. Repeats are
                // left out, so holding the key goes back only once.
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::PostBack();
                else if (auto* field = UiInput::FocusedField()) {
                    // Backspace accepts key repeats, so holding it goes on deleting; Enter ends
                    // the edit on the first press only.
                    if (e.key.keysym.sym == SDLK_BACKSPACE) field->Backspace();
                    if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                        field->EndEdit();
                }
                break;
            default: break;
        }
    }
};

SdlPresenter::SdlPresenter(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
SdlPresenter::~SdlPresenter() {
    // This body runs before mImpl is destroyed, so the painter's lists can still be read.
    if (!Trace::Enabled() || !mImpl || !mImpl->painter) return;
    auto missing = MissingSprites();
    std::string names;
    for (const auto& name : missing) names += " " + name;
    Trace::Line("sprites", "missing " + std::to_string(missing.size()) + names);
}

std::set<std::string> SdlPresenter::MissingSprites() const {
    if (!mImpl->painter) return {};
    auto missing = mImpl->painter->Sprites().Missing();
    // Sprites and figures end up in one sorted set, where a name found in both counts once.
    missing.merge(mImpl->painter->Figures().Missing());
    return missing;
}

std::unique_ptr<SdlPresenter> SdlPresenter::Open(const std::string& title) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("SdlPresenter: " + SdlError("no video"));
        // No Impl exists yet to clean up, so SDL is shut down by hand, after its error text has
        // been read for the log.
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();  // from here on it shuts SDL down again on failure
    // Missing font support is only a warning; the window opens all the same.
    impl->ttf = TTF_Init() == 0;
    if (!impl->ttf) Log::Warning(std::string("SdlPresenter: no text drawing: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    int width = kStartWidth, height = kStartHeight;
    SDL_Rect desk;
    if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.h > 0) {
        // Leave room for the window's frame.
        int room = desk.h * 9 / 10;
        // A usable height of 768 leaves room for 691, so the window becomes 388x691; one of 900
        // leaves 810 and the 405x720 start size stands. Height doesn't go below 160 here, and the
        // width follows it at 9:16.
        if (room < height) {
            height = std::max(room, 160);
            width = height * 9 / 16;
        }
    }
    // High density lets the output have more pixels than the window has units, which is why
    // ToReference scales mouse positions.
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        Log::Warning("SdlPresenter: " + SdlError("cannot open a window"));
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 180, 320);
    SDL_StartTextInput();  // typed characters reach the focused text field
    // Frames are paced by the engine, so no waiting for the display here.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Software drawing is the fallback when there is no accelerated renderer. Both must support
    // target textures, since every frame is painted into one.
    if (!impl->renderer)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->renderer) {
        Log::Warning("SdlPresenter: " + SdlError("cannot draw in the window"));
        return nullptr;
    }
    // Must come before the first Present and the log line below, as it sets the frame size, the
    // fit and the Screen values.
    if (!impl->FitFrame()) return nullptr;
    impl->painter = std::make_unique<SdlPainter>(impl->renderer);
    // Sound is optional: a null result leaves the game running silently. Impl keeps ownership, and
    // the installed output is only borrowed.
    impl->audio = SdlAudio::Open();
    if (impl->audio) AudioOutput::Install(impl->audio.get());

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    Log::Message("SdlPresenter: window " + std::to_string(impl->frameWidth) + "x" + std::to_string(impl->frameHeight) +
                 " (" + SDL_GetCurrentVideoDriver() + ", " + info.name + (impl->audio ? ", sound" : ", silent") + ")");
    // The constructor is private, so std::make_unique couldn't call it.
    return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(impl)));
}

void SdlPresenter::PollInput(Engine&) {
    // The queue is emptied on every call, so input doesn't pile up over frames.
    SDL_Event e;
    while (SDL_PollEvent(&e)) mImpl->OnEvent(e);
}

void SdlPresenter::Present(Engine& engine) {
    Impl& m = *mImpl;
    // Sound is updated even when the frame can't be drawn.
    if (m.audio) m.audio->Update();
    if (!m.FitFrame()) return;
    // Collected after FitFrame, so the draw list and the fit belong to the same window size.
    auto items = CollectDrawList(engine.world());
    SDL_SetRenderTarget(m.renderer, m.frame);
    m.painter->Paint(items, m.fit);
    SDL_SetRenderTarget(m.renderer, nullptr);
    // The picture has the output's size, so it is copied without scaling. It also survives the
    // present, while the window's own back buffer may not.
    SDL_RenderCopy(m.renderer, m.frame, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
    m.drawn = true;
}

bool SdlPresenter::SaveScreenshot(const std::string& path) {
    Impl& m = *mImpl;
    if (!m.drawn) {
        Log::Error("SdlPresenter: no frame drawn yet for the screenshot");
        return false;
    }
    // Same size and pixel format as the frame picture, so its pixels can be read straight into the
    // surface.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m.frameWidth, m.frameHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error("SdlPresenter: " + SdlError("screenshot"));
        return false;
    }
    // SDL reads pixels from the current target, so the frame is selected just for the read and the
    // window is restored whether or not it worked.
    SDL_SetRenderTarget(m.renderer, m.frame);
    bool read = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(m.renderer, nullptr);
    // A failed read skips the write, so no file is made from an empty surface.
    bool saved = read && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!read)
        Log::Error("SdlPresenter: " + SdlError("cannot read the frame"));
    else if (!saved)
        Log::Error("SdlPresenter: cannot write '" + path + "': " + IMG_GetError());
    SDL_FreeSurface(shot);
    return saved;
}

// Needs the painter, which Open creates before it hands out a presenter.
void SdlPresenter::SetDebugLabels(bool on) { mImpl->painter->SetDebugLabels(on); }

// Output pixels as of the last FitFrame, so a resize shows here only after the next Present.
int SdlPresenter::Width() const { return mImpl->frameWidth; }
int SdlPresenter::Height() const { return mImpl->frameHeight; }

}  // namespace engine
