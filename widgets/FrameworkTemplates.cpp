/*
 * Builds the loading manager's object tree in code and registers the builder under its resource
 * path, next to the window templates. The root carries the manager, with a camera and the loading
 * screen as children. The names of the bar and the two labels must match those
 * DefaultLoading::Awake looks up.
 */
#include "widgets/FrameworkTemplates.h"

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "framework/LoadingManager.h"
#include "framework/TemplateKit.h"
#include "framework/WindowTemplates.h"
#include "widgets/DefaultLoading.h"

using namespace TemplateKit;
using engine::GameObject;

namespace {

void BuildLoadingManager(GameObject& root) {
    root.AddComponent<LoadingManager>();
    auto camera = GameObject::Create("LoadingCamera", &root);
    camera->AddComponent<engine::Camera>()->depth = LoadingManager::HIDDEN_CAMERA_DEPTH;

    auto loading = GameObject::Create("DefaultLoading", &root);
    ScreenRoot(*loading, FrameworkTemplates::LOADING_SORT_ORDER);
    // Its Awake looks for controls that are added further down, so it must not run before this
    // builder has finished.
    loading->AddComponent<DefaultLoading>();
    Picture(Fill(*loading, "Background"), {0.07f, 0.08f, 0.11f, 1});

    auto& barObject = Box(*loading, "ProgressLoadingBar", {0, -420}, {560, 36});
    Picture(barObject, {0.2f, 0.2f, 0.25f, 1});
    auto& fillObject = Fill(barObject, "Image_Fill");
    auto* fill = Picture(fillObject, {0.95f, 0.75f, 0.25f, 1});
    fill->type = engine::Image::Type::Filled;
    fill->SetFillAmount(0);
    auto* bar = barObject.AddComponent<ProgressBar>();
    // Only the fill image is bound. With no state image or sprites, ProgressBar::ShowState returns
    // early and the bar shows nothing but its fill.
    bar->mFillImage = engine::Ref<engine::Image>(fill);

    Label(*loading, "Text_Progress", "0%", 30, {0, -370}, {200, 50});
    Label(*loading, "Text_Tip", "", 26, {0, -520}, {640, 120});
}

}  // namespace

void RegisterFrameworkTemplates() {
    WindowTemplates::Register();
    engine::Resources::RegisterTemplate(FrameworkTemplates::LOADING_MANAGER, BuildLoadingManager);
}
