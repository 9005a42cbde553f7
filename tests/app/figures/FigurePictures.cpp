// Figures in an offscreen window: figure_pictures FOLDER draws units built as the figure catalogue
// builds them, over a stand-in picture (left half red, right half green, drawn facing right)
// written into FOLDER, and checks what a player sees in the screenshots it writes there:
//   - the picture as drawn for a unit that faces right, mirrored for one that faces left;
//   - the player's side outlined and on a ground mark in blue, the opponent's in red;
//   - a figure without a picture as a shape, not nothing;
//   - an attack at its blow lunging toward where the unit faces, a hit lit toward white;
//   - no label under a figure unless debug labels are on.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/AssetBundles.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/ViewFit.h"
#include "engine/sdl/SdlPresenter.h"

namespace fs = std::filesystem;
using engine::Vector3;

namespace {
struct Pixel {
    int r = 0, g = 0, b = 0;
};

int failures = 0;
void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "figure_pictures: %s\n", what.c_str());
    ++failures;
}

// A 64x64 picture, left half red and right half green: which half shows where tells its facing.
bool WriteStandIn(const fs::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_Rect left{0, 0, 32, 64}, right{32, 0, 32, 64};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    bool saved = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}

// A picture read back, sampled at world points through the camera and the window's fit.
class Shot {
public:
    Shot(const fs::path& file, engine::Camera& camera) : mCamera(camera) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            mImage = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (mImage) SDL_FreeSurface(mImage);
    }
    bool Read() const { return mImage != nullptr; }
    Pixel At(Vector3 world) const {
        Vector3 screen = mCamera.WorldToScreenPoint(world);
        engine::Vector2 w = engine::ViewFit::For(mImage->w, mImage->h).ToWindow(engine::Vector2{screen.x, screen.y});
        int x = std::clamp(static_cast<int>(w.x), 0, mImage->w - 1), y = std::clamp(static_cast<int>(w.y), 0, mImage->h - 1);
        const Uint8* p = static_cast<const Uint8*>(mImage->pixels) + y * mImage->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Points of a world rectangle (corner, size) where `colour` gives one far from this picture's.
    int Differing(Vector3 corner, Vector3 size, const std::function<Pixel(Vector3)>& colour) const {
        int count = 0;
        for (float x = corner.x; x < corner.x + size.x; x += 0.02f)
            for (float y = corner.y; y < corner.y + size.y; y += 0.02f) {
                Pixel p = At({x, y, 0}), q = colour({x, y, 0});
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++count;
            }
        return count;
    }
    int Differing(Vector3 corner, Vector3 size, Pixel ground) const {
        return Differing(corner, size, [ground](Vector3) { return ground; });
    }
    int Differing(Vector3 corner, Vector3 size, const Shot& other) const {
        return Differing(corner, size, [&other](Vector3 at) { return other.At(at); });
    }

private:
    engine::Camera& mCamera;
    SDL_Surface* mImage = nullptr;
};

bool Red(Pixel p) { return p.r > 200 && p.g < 80 && p.b < 80; }
bool Green(Pixel p) { return p.g > 200 && p.r < 80 && p.b < 80; }

std::shared_ptr<engine::SkeletonData> Animations() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->animations.push_back({"attack", 0.6f, {{"hit", 0.3f, ""}}});
    data->animations.push_back({"hit", 0.4f, {}});
    return data;
}

// A unit as the figure catalogue builds it: a 1x1 touch box on the root, the skeleton on "Figure".
engine::Skeleton* MakeUnit(const char* name, Vector3 at, float scaleX, const std::string& picture, engine::FigureSide side) {
    static auto data = Animations();
    auto root = engine::GameObject::Create(name);
    root->transform().localPosition = at;
    root->transform().localScale = {scaleX, 1, 1};
    root->AddComponent<engine::Collider2D>()->size = {1, 1};
    auto figure = engine::GameObject::Create("Figure", root.get());
    auto* skeleton = figure->AddComponent<engine::Skeleton>();
    skeleton->data = data;
    skeleton->picture = picture;
    skeleton->pictureBundle = "BattlePrefab";  // not in the cache: the picture comes from Resources
    skeleton->side = side;
    skeleton->timeScale = 0;  // each pose is set by hand and held
    return skeleton;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figure_pictures FOLDER\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = argv[1];
    fs::remove_all(folder);
    fs::create_directories(folder / "assets/Resources");
    if (!WriteStandIn(folder / "assets/Resources/StandIn.png")) return std::fprintf(stderr, "no stand-in picture\n"), 1;
    engine::Log::SetEchoLevel(2);
    engine::Resources::SetAssetsFolder((folder / "assets").string());
    engine::AssetBundles::SetCacheFolder((folder / "empty-cache").string());

    auto presenter = engine::SdlPresenter::Open("figures");
    if (!presenter) return std::fprintf(stderr, "no offscreen window\n"), 1;
    engine::SdlPresenter* window = presenter.get();
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::move(presenter));
    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 2.5f;

    // Facing right (a negative x scale), facing left, and one without a picture.
    engine::Skeleton* right = MakeUnit("Right", {-1, 0.8f, 0}, -1, "StandIn", engine::FigureSide::Player);
    engine::Skeleton* left = MakeUnit("Left", {1, 0.8f, 0}, 1, "StandIn", engine::FigureSide::Opponent);
    engine::Skeleton* plain = MakeUnit("Plain", {0, -1.2f, 0}, 1, "NoSuchPicture", engine::FigureSide::None);

    auto shoot = [&](const char* name) {
        eng.Step();
        fs::path file = folder / name;
        if (!window->SaveScreenshot(file.string())) Check(false, std::string("no screenshot ") + name);
        return file;
    };

    {
        Shot shot(shoot("still.png"), *camera);
        if (!shot.Read()) return std::fprintf(stderr, "the screenshot cannot be read\n"), 1;
        Pixel backdrop = shot.At({-2.3f, 2.3f, 0});
        // The pictures stand in their 1x1 boxes: feet at y - 0.5, the halves a quarter in from each side.
        Check(Red(shot.At({-1.25f, 0.8f, 0})) && Green(shot.At({-0.75f, 0.8f, 0})), "a unit facing right shows its picture as drawn");
        Check(Green(shot.At({0.75f, 0.8f, 0})) && Red(shot.At({1.25f, 0.8f, 0})), "a unit facing left shows its picture mirrored");
        Pixel mine = shot.At({-1, 0.8f - 0.55f, 0}), theirs = shot.At({1, 0.8f - 0.55f, 0});
        Check(mine.b > mine.r + 40, "the player's unit stands on a blue mark");
        Check(theirs.r > theirs.b + 40, "the opponent's unit stands on a red mark");
        // Just above each picture, its outline in its side's colour.
        Pixel mineEdge = shot.At({-1, 1.3125f, 0}), theirEdge = shot.At({1, 1.3125f, 0});
        Check(mineEdge.b > mineEdge.r + 80, "the player's unit is outlined in blue");
        Check(theirEdge.r > theirEdge.b + 80, "the opponent's unit is outlined in red");
        Check(shot.Differing({-0.3f, -1.5f, 0}, {0.6f, 0.6f, 0}, backdrop) > 200, "a figure without a picture shows as a shape");
    }

    // At its blow an attack has carried the picture forward: the right-facing unit's red half now
    // covers where its green half was, the left-facing one's red half where its green half was.
    right->SetAnimation(0, "attack", false);
    right->Advance(0.3f);
    left->SetAnimation(0, "attack", false);
    left->Advance(0.3f);
    {
        Shot shot(shoot("attack.png"), *camera);
        Check(Red(shot.At({-0.8f, 0.8f, 0})), "an attack lunges toward where the unit faces (right)");
        Check(Red(shot.At({0.8f, 0.8f, 0})), "an attack lunges toward where the unit faces (left)");
    }
    right->SetAnimation(0, "hit", false);
    {
        Shot shot(shoot("hit.png"), *camera);
        Pixel lit = shot.At({-1.15f, 0.8f, 0});
        Check(lit.r > 200 && lit.g > 120 && lit.b > 120, "a hit lights the picture toward white");
    }

    // Still again, the same picture with debug labels on and off: text under each figure only
    // with them on (the band just under each box, where a label starts).
    right->ClearTracks();
    left->ClearTracks();
    Shot still(shoot("still-again.png"), *camera);
    window->SetDebugLabels(true);
    Shot labelled(shoot("labels.png"), *camera);
    window->SetDebugLabels(false);
    Shot unlabelled(shoot("no-labels.png"), *camera);
    for (Vector3 feet : {Vector3{-1, 0.3f, 0}, Vector3{1, 0.3f, 0}, Vector3{0, -1.7f, 0}}) {
        Vector3 corner{feet.x - 0.45f, feet.y - 0.15f, 0}, size{0.9f, 0.15f, 0};
        Check(labelled.Differing(corner, size, still) > 5, "debug labels write under each figure");
        Check(unlabelled.Differing(corner, size, still) == 0, "no label under a figure in normal play");
    }
    if (failures == 0) std::printf("figure_pictures: passed\n");
    return failures == 0 ? 0 : 1;
}
