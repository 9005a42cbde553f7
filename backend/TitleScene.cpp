/*
 * Builds the title screen in code and hands its widgets to the panel that drives them. Register
 * files Build under the scene's name; Build makes the root and its children first and adds
 * TitleRootPanel after them, because the panel's references point at objects that must already
 * exist.
 */
#include "backend/TitleScene.h"

#include "backend/PopupSelectLogin.h"
#include "backend/TitlePopupTemplates.h"
#include "backend/TitleRootPanel.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "framework/TemplateKit.h"
#include "widgets/ProgressBar.h"

using namespace engine;

namespace TitleScene {

void Build() {
    auto root = GameObject::Create("TitleRootPanel");
    TemplateKit::ScreenRoot(*root, SORT_ORDER);
    TemplateKit::Picture(TemplateKit::Fill(*root, "Image_Background"), Color::White(), "Title_Background");
    TemplateKit::Label(*root, "Text_Title", "brackmoor", 96, {0, 300}, {640, 140});

    auto& leaf = TemplateKit::Fill(*root, "Obj_LeafEffect");
    // Starts hidden; the panel gets a reference to it below.
    leaf.SetActive(false);

    auto& bar = TemplateKit::Box(*root, "Progress_Loading", {0, -420}, {560, 28});
    TemplateKit::Picture(bar, Color{0.15f, 0.15f, 0.15f, 1});
    auto& fill = TemplateKit::Fill(bar, "Image_Fill");
    Image* fillImage = TemplateKit::Picture(fill, Color{0.35f, 0.75f, 0.35f, 1});
    // The fill amount takes effect on a Filled image, and the bar starts empty.
    fillImage->type = Image::Type::Filled;
    fillImage->SetFillAmount(0);
    auto* progress = bar.AddComponent<ProgressBar>();
    progress->mFillImage = Ref<Image>(fillImage);

    Text* status = TemplateKit::Label(*root, "Text_Status", "", 30, {0, -470}, {640, 50});
    Text* version = TemplateKit::Label(*root, "Text_Version", "", 22, {0, -600}, {640, 40});

    auto* panel = root->AddComponent<TitleRootPanel>();
    panel->mText_Status = Ref<Text>(status);
    panel->mText_Version = Ref<Text>(version);
    panel->mProgress_Loading = Ref<ProgressBar>(progress);
    panel->mObj_LeafEffect = Ref<GameObject>(&leaf);
    // If no popup comes back, mSelectLogin stays unset and the rest of the screen still stands.
    if (auto chooser = Instantiate(Resources::Load(TitlePopupTemplates::SELECT_LOGIN)))
        panel->mSelectLogin = Ref<PopupSelectLogin>(chooser->GetComponent<PopupSelectLogin>());
}

void Register(SceneManager& scenes) { scenes.Register(NAME, Build); }

}  // namespace TitleScene
