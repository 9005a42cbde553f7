// The window's mouse, as SDL reports it, under SDL's offscreen driver: window_pointer pushes SDL
// mouse events between frames and checks what the interface hears. A button held from frame 1 to
// frame 40 hears its finger down in frame 1 and up in frame 40 (a hold-to-act button holds); a
// press and release between two frames is one tap; a press that moves is a drag that scrolls a
// list and clicks none of its cells.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/UiInput.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlPresenter.h"

namespace {
int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "window_pointer: %s\n", what.c_str());
    ++failures;
}

// Notes the frame of each down and up it hears.
struct FrameProbe : engine::Component, engine::PointerHandler {
    const int* frame = nullptr;
    std::vector<std::string> heard;
    void OnPointerDown(const engine::PointerEvent&) override { heard.push_back("down " + std::to_string(*frame)); }
    void OnPointerUp(const engine::PointerEvent&) override { heard.push_back("up " + std::to_string(*frame)); }
};

engine::RectTransform* Place(engine::GameObject& o, float x, float y, float w, float h) {
    auto* r = o.AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->sizeDelta = {w, h};
    r->SetAnchoredPosition({x, y});
    return r;
}

engine::Button* MakeButton(engine::GameObject* parent, const char* name, float x, float y, int* clicks) {
    auto o = engine::GameObject::Create(name, parent);
    Place(*o, x, y, 160, 100);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += (all.empty() ? "" : ", ") + l;
    return "[" + all + "]";
}

struct Mouse {
    engine::SdlPresenter* window;
    // A reference point as SDL's window coordinates.
    SDL_Point At(engine::Vector2 reference) const {
        SDL_Window* w = SDL_GetWindowFromID(1);  // the presenter's, the first window of the process
        int ww = window->Width(), wh = window->Height();
        if (w) SDL_GetWindowSize(w, &ww, &wh);
        engine::Vector2 p = engine::ViewFit::For(window->Width(), window->Height()).ToWindow(reference);
        return {static_cast<int>(p.x * ww / window->Width()), static_cast<int>(p.y * wh / window->Height())};
    }
    void Button(Uint32 type, engine::Vector2 reference) const {
        SDL_Point p = At(reference);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        SDL_PushEvent(&e);
    }
    void Down(engine::Vector2 reference) const { Button(SDL_MOUSEBUTTONDOWN, reference); }
    void Up(engine::Vector2 reference) const { Button(SDL_MOUSEBUTTONUP, reference); }
    void Move(engine::Vector2 reference) const {
        SDL_Point p = At(reference);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = p.x;
        e.motion.y = p.y;
        SDL_PushEvent(&e);
    }
};
}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetEchoLevel(2);
    auto presenter = engine::SdlPresenter::Open("pointer");
    if (!presenter) {
        std::fprintf(stderr, "window_pointer: no offscreen window\n");
        return 1;
    }
    Mouse mouse{presenter.get()};
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::move(presenter));
    engine::UiInput::Install();
    int frame = 0;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            eng.Step();
        }
    };

    auto canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    canvas->AddComponent<engine::Canvas>();
    int holdClicks = 0, cellClicks = 0;
    engine::Button* hold = MakeButton(canvas.get(), "Button_Hold", 200, 200, &holdClicks);
    auto* probe = hold->gameObject().AddComponent<FrameProbe>();
    probe->frame = &frame;
    auto view = engine::GameObject::Create("List", canvas.get());
    Place(*view, 500, 800, 300, 400);
    view->AddComponent<engine::Image>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto content = engine::GameObject::Create("Content", view.get());
    auto* c = content->AddComponent<engine::RectTransform>();
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};  // hangs from the list's top edge
    c->sizeDelta = {300, 1000};
    scroll->content = engine::Ref<engine::RectTransform>(c);
    MakeButton(content.get(), "Cell", 150, 950, &cellClicks);  // 50 below the list's top
    step(2);
    frame = 0;

    // Held: down in frame 1, up (and the click) in frame 40.
    mouse.Down({200, 200});
    step(1);
    Check(probe->heard == std::vector<std::string>{"down 1"}, "the press is heard in its own frame: " + Join(probe->heard));
    step(38);
    Check(probe->heard.size() == 1 && holdClicks == 0, "still held in frame 39: " + Join(probe->heard));
    mouse.Up({202, 200});
    step(1);
    Check(probe->heard == std::vector<std::string>{"down 1", "up 40"}, "a hold of 39 frames: " + Join(probe->heard));
    Check(holdClicks == 1, "the held button clicks once, at its release: " + std::to_string(holdClicks));

    // Down and up between two frames: one tap.
    probe->heard.clear();
    mouse.Down({200, 200});
    mouse.Up({200, 200});
    step(1);
    Check(probe->heard == std::vector<std::string>{"down 41", "up 41"}, "a tap in one frame: " + Join(probe->heard));
    Check(holdClicks == 2, "the tap clicks once: " + std::to_string(holdClicks));

    // Pressed on a cell and moved: the list scrolls, the cell does not click.
    mouse.Down({500, 950});
    step(1);
    mouse.Move({500, 1100});
    step(1);
    mouse.Up({500, 1100});
    step(1);
    Check(scroll->VerticalNormalizedPosition() < 0.9f,
          "the drag scrolls the list: " + std::to_string(scroll->VerticalNormalizedPosition()));
    Check(cellClicks == 0, "a drag clicks no cell");
    step(60);  // the glide ends
    scroll->SetVerticalNormalizedPosition(1);
    mouse.Down({500, 950});
    step(3);
    mouse.Up({500, 950});
    step(1);
    Check(cellClicks == 1, "a press on a cell released in place clicks it: " + std::to_string(cellClicks));

    if (failures == 0) std::printf("window_pointer: ok\n");
    return failures == 0 ? 0 : 1;
}
