/*
 * Loads a bundle sprite into an image from a coroutine, with or without a fade. Both public
 * functions start a routine on the given component, which awaits the asset request and hands its
 * result to ApplySprite. The image can be destroyed during any wait, so the routines hold a Ref
 * and fetch the pointer again after each one.
 */
#include "framework/BundleImageLoading.h"

#include "engine/AssetBundles.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace ExtensionComponents {
namespace {

// Sets the sprite the request found (none when it found nothing); a miss is a warning: a picture
// the game names is not shipped.
void ApplySprite(engine::Image* image, const engine::AssetRequest& request, const std::string& bundleName,
                 const std::string& assetName) {
    // A miss empties the name, so the image does not keep its former sprite.
    image->sprite = request.found ? assetName : std::string();
    if (!image->HasSprite()) engine::Log::Warning(engine::Format("Could not found {0} : {1}", bundleName, assetName));
}

// The strings are taken by value because the routine outlives the call that started it.
engine::Routine CoLoadWithFade(engine::Ref<engine::Image> image, std::string bundleName, std::string assetName) {
    if (auto* i = image.Get()) i->color = {1, 1, 1, 0};
    auto request = engine::AssetBundles::LoadAssetAsync(bundleName, assetName);
    co_await request;
    if (auto* i = image.Get()) ApplySprite(i, *request, bundleName, assetName);
    float alpha = 0;
    while (true) {
        auto* i = image.Get();
        if (!i) co_return;
        // Testing before drawing keeps an overshoot off the screen: with 0.1 s frames alpha runs
        // 0, 0.4, 0.8, and 1.2 becomes plain white.
        if (alpha >= 1) {
            i->color = engine::Color::White();
            co_return;
        }
        i->color = {1, 1, 1, alpha};
        co_await engine::NextFrame();
        alpha += engine::Time::UnscaledDeltaTime() * 4;
    }
}

engine::Routine CoLoadOpaque(engine::Ref<engine::Image> image, std::string bundleName, std::string assetName) {
    // A sprite the image already has stays in view until the load ends.
    if (auto* i = image.Get()) i->color = engine::Color::White();
    auto request = engine::AssetBundles::LoadAssetAsync(bundleName, assetName);
    co_await request;
    if (auto* i = image.Get()) ApplySprite(i, *request, bundleName, assetName);
}

}  // namespace

engine::Coroutine LoadImageAsync(engine::Component* behaviour, engine::Image* targetImage, std::string bundleName,
                                 std::string assetName) {
    // Without a component to run on, nothing loads and the image is left untouched.
    if (!behaviour) return {};
    return behaviour->StartCoroutine(
        CoLoadWithFade(engine::Ref<engine::Image>(targetImage), std::move(bundleName), std::move(assetName)));
}

engine::Coroutine LoadImageAsyncWithOutAlpha(engine::Component* behaviour, engine::Image* targetImage,
                                             std::string bundleName, std::string assetName) {
    if (!behaviour) return {};
    return behaviour->StartCoroutine(
        CoLoadOpaque(engine::Ref<engine::Image>(targetImage), std::move(bundleName), std::move(assetName)));
}

}  // namespace ExtensionComponents
