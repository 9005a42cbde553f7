// The loaded Stage_Cemetery board in an offscreen window: board_screenshot ASSETS FILE loads the
// map as a stage battle does, builds two animals' cells, draws a frame, writes FILE and checks it:
// not blank, path cells and side cells in different colours (the side and marker layers are
// clear, so a free side cell shows the backdrop), a built side cell in the build layer's colour.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

#include "battle/BattleInfoBase.h"
#include "battle/BattleMapLoader.h"
#include "battle/TileMapInfo.h"
#include "data/DataManager.h"
#include "engine/AssetBundles.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"

namespace {
// Draws one board through the real engine into a file, then judges the file by the colours at
// chosen cells. The tables are loaded first, then the window, the battle record and the camera are
// set up, the map is loaded, two tiles are created by event and one more step is made before the
// screenshot. Samples are found with the same camera that drew the board, so world positions lead
// to the right pixels. Pixel leaves out alpha and has an order so that a std::set can count
// distinct colours.
struct Pixel {
    Uint8 r, g, b;
    bool operator<(const Pixel& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

int Fail(const char* why) {
    std::fprintf(stderr, "board_screenshot: %s\n", why);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: board_screenshot ASSETS FILE");
    // SDL picks its drivers when it is initialised, so both are set before the window opens; the 1
    // replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path assets = argv[1], file = argv[2];
    engine::Resources::SetAssetsFolder(assets.string());
    engine::AssetBundles::SetCacheFolder((file.parent_path() / "no-cache").string());  // the shipped bundles
    std::filesystem::create_directories(file.parent_path());
    if (!DataManager::StaticLoadProtoData(assets / "bundles/GameDatas").ok) return Fail("the tables do not load");

    auto presenter = engine::SdlPresenter::Open("board");
    if (!presenter) return Fail("no offscreen window");
    // Kept because the presenter is moved into the engine on the next line, yet the screenshot is
    // still taken through it.
    engine::SdlPresenter* window = presenter.get();
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::move(presenter));

    auto gameObject = engine::GameObject::Create("GameInstanceManager");
    auto* game = gameObject->AddComponent<GameInstanceManager>();
    gameObject->SetActive(false);  // keeps the record; its start-up never runs
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>()->orthographicSize = 6.5f;

    auto load = BattleMapLoader::LoadAsync("Stage_Cemetery");
    // The load is given at most ten engine steps, so one that never finishes ends in a failure
    // below and not in a hang.
    for (int i = 0; i < 10 && !load->IsDone(); ++i) eng.Step();
    if (!load->succeeded) return Fail("the map did not load");
    // The first of these cells is the one sampled as built further down, at 0.2 right of and above
    // its position.
    for (engine::Vector3 cell : {engine::Vector3{0, -1, 0}, engine::Vector3{1, -1, 0}})
        EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_CREATE_TILES,
                                               std::make_shared<TileMapInfo::CreateTileInfo>(cell, GradeType::Normal));
    // Steps once more after the events, so that the saved frame comes after the tiles were asked
    // for.
    eng.Step();
    if (!window->SaveScreenshot(file.string())) return Fail("no screenshot");

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return Fail("the screenshot cannot be read");
    // RGBA32 puts red, green, blue and alpha in four successive bytes on every platform, which the
    // x * 4 offsets below rely on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    engine::ViewFit fit = engine::ViewFit::For(image->w, image->h);
    // Goes from world to screen by the camera, then to a window pixel by the fit. Rows are stepped
    // by pitch, as a surface may pad them. It reads the image, so it must not be called once that
    // is freed.
    auto at = [&](engine::Vector3 world) {
        engine::Vector3 s = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
        engine::Vector2 w = fit.ToWindow(engine::Vector2{s.x, s.y});
        int x = static_cast<int>(w.x), y = static_cast<int>(w.y);
        auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        const Uint8* p = row + x * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    std::set<Pixel> colours;
    // Every seventh pixel each way is enough to count colours: a 700 by 700 picture gives 100 by
    // 100 samples.
    for (int y = 0; y < image->h; y += 7)
        for (int x = 0; x < image->w; x += 7) {
            auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
            colours.insert({p[0], p[1], p[2]});
        }
    // Off the tiles' outlines: a little away from each cell's centre.
    Pixel path = at({0.2f, 4.2f, 0}), side = at({0.2f, 3.2f, 0}), built = at({0.2f, -0.8f, 0}), shaman = at({0.2f, -3.8f, 0});
    // Printed ahead of the checks, so a failing run also shows the colours it was judged by.
    std::printf("board_screenshot: %dx%d, %zu colours; path %d,%d,%d side %d,%d,%d built %d,%d,%d\n", image->w, image->h,
                colours.size(), path.r, path.g, path.b, side.r, side.g, side.b, built.r, built.g, built.b);
    SDL_FreeSurface(image);
    if (colours.size() < 3) return Fail("the picture is blank");
    if (path == side) return Fail("path and side cells look the same");
    if (built == side || built == path) return Fail("a built side cell looks like a free one or like the path");
    // Equality is exact in all three channels, so even a faint tint over this cell fails the
    // check.
    if (!(shaman == path)) return Fail("the shaman's path cell shows a marker: the marker layer is not clear");
    return 0;
}
