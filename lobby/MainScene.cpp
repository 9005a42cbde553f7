/*
 * Builds the lobby's object tree in code instead of loading a saved scene.
 * RegisterMainSceneTemplates has to run first, because BuildMainScene then loads the canvas
 * template by name and instantiates it over a separate background canvas. The canvas builder
 * creates the root panel, hands its pointer to the helpers so that they can bind their buttons to
 * it, and adds the page strip, the bars, the window linker, the currency layer and the tutorial.
 * Siblings are drawn in the order they are made, so moving a build call changes what covers what.
 */
#include "lobby/MainScene.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Anchors.h"
#include "engine/Canvas.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/TemplateKit.h"
#include "lobby/CurrencyController.h"
#include "lobby/LobbyPageTemplates.h"
#include "lobby/MainDepthController.h"
#include "lobby/MainPageTemplates.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainSwipe.h"
#include "lobby/MainWindowLinker.h"
#include "framework/TemplateBinding.h"
#include "lobby/StageSelectTemplates.h"
#include "lobby/StageStartTemplates.h"
#include "lobby/TopCurrency.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/TutorialManager.h"
#include "widgets/ProgressBar.h"

using namespace TemplateKit;
using engine::GameObject;
using engine::Vector2;

namespace {

// Below the 0 that the lobby canvas uses, so the background stays behind it whatever order the two
// are created in.
constexpr int BACKGROUND_SORT_ORDER = -10;
// Below the top bar (120 high) and its margin.
constexpr float SOCIAL_BUTTONS_FROM_TOP = 122;

constexpr engine::Color BAR{0.10f, 0.11f, 0.15f, 0.92f};
constexpr engine::Color HIGHLIGHT{0.95f, 0.8f, 0.3f, 1};
constexpr engine::Color BADGE{0.9f, 0.15f, 0.15f, 1};

// Starts hidden until the root panel finds something to flag. It takes no raycasts, so a tap on
// the badge still reaches the button beneath.
void Badge(GameObject& parent, const std::string& name, Vector2 at) {
    auto& badge = Box(parent, name, at, {28, 28});
    Picture(badge, BADGE)->raycastTarget = false;
    badge.SetActive(false);
}

// The bar is centred at 580 and 120 high, so it spans 520 to 640, the top edge of a 1280-high
// screen. The backdrop is made first to lie under the profile and the counters, and it starts
// hidden, as does the player's block.
void BuildProfile(GameObject& panel, MainRootPanel* root) {
    auto& backdrop = Box(panel, "Obj_ProfileBG", {0, 580}, {720, 120});
    Picture(backdrop, BAR)->raycastTarget = false;
    backdrop.SetActive(false);

    auto& profile = Box(panel, "Profile", {0, 580}, {720, 120});
    auto& block = Box(profile, "Obj_Profile", {-190, 0}, {320, 110});
    block.SetActive(false);
    auto& portrait = Box(block, "Image_CharacterSkin", {-110, 0}, {90, 90});
    // Unlike the decorative pictures here, this one keeps its raycasts, because it is what the
    // profile button is tapped on.
    Picture(portrait, {0.75f, 0.7f, 0.6f, 1});
    BindClick(portrait.AddComponent<engine::Button>(), root, &MainRootPanel::OnClickProfile);
    Label(block, "Text_Level", "", 26, {-110, -35}, {60, 30});
    Label(block, "Text_Nickname", "", 26, {50, 30}, {210, 36}, engine::Text::Alignment::MiddleLeft);
    auto& bar = Box(block, "Progress_Exp", {50, -10}, {210, 24});
    Picture(bar, PopupTemplateParts::FRAME_COLOR);
    auto* fill = Picture(Box(bar, "Fill", {0, 0}, {210, 24}), {0.3f, 0.7f, 0.9f, 1});
    fill->raycastTarget = false;
    // Filled draws only a fraction of the image, so the fill has the bar's full size and progress
    // shows without resizing it. The ProgressBar is given this image directly.
    fill->type = engine::Image::Type::Filled;
    bar.AddComponent<ProgressBar>()->mFillImage = engine::Ref<engine::Image>(fill);
    Label(block, "Text_Exp", "", 20, {50, -38}, {210, 24});

    auto& currencies = Box(profile, "TopCurrency", {170, 0}, {380, 110});
    auto* top = currencies.AddComponent<TopCurrency>();
    struct Counter {
        const char* object;
        const char* text;
        const char* icon;
        engine::Color color;
        float x;
        void (TopCurrency::*onClick)();
    };
    // Each counter shows its currency's picture beside the amount, on a dark ground edged in the
    // currency's colour.
    const Counter counters[] = {
        {"Obj_Gem", "Text_Cash", "Currency_Gem", {0.35f, 0.5f, 0.95f, 1}, -125, &TopCurrency::OnClickGem},
        {"Obj_Gold", "Text_Gold", "Currency_Gold", {0.95f, 0.78f, 0.25f, 1}, 0, &TopCurrency::OnClickGold},
        {"Obj_Heart", "Text_Heart", "Currency_Heart", {0.9f, 0.3f, 0.4f, 1}, 125, &TopCurrency::OnClickRechargeHeart}};
    // The ground is 111 by 46 inside a 115 by 50 counter, which leaves a 2-unit rim of the
    // currency's colour. Ground and icon ignore raycasts, so taps land on the counter's own
    // picture.
    for (const auto& c : counters) {
        auto& counter = Box(currencies, c.object, {c.x, 15}, {115, 50});
        Picture(counter, c.color);
        Picture(Box(counter, "Image_Ground", {0, 0}, {111, 46}), {0.1f, 0.11f, 0.15f, 1})->raycastTarget = false;
        Picture(Box(counter, "Image_Icon", {-37, 0}, {38, 38}), engine::Color::White(), c.icon)->raycastTarget = false;
        BindClick(counter.AddComponent<engine::Button>(), top, c.onClick);
        Label(counter, c.text, "", 24, {17, 0}, {78, 46});
    }
    Label(currencies, "Text_TimeHeart", "", 20, {125, -30}, {115, 28});
}

// The frame's Social and Mail buttons belong to the lobby page: they slide with it and leave the
// other pages' tops (the card page's tabs) free. They sit under the top bar's left end.
void BuildSocialButtons(GameObject& strip, MainRootPanel* root) {
    // The page exists only after BuildPages has run, and not at all if its template was missing;
    // then the lobby simply has no such buttons.
    auto* page = strip.transform().Find(MainRootPanel::PAGE_NAMES[static_cast<int>(MainSwipeType::Main)]);
    if (!page) return;
    auto& row = Box(page->gameObject(), "SocialButtons", {0, 0}, {240, 56});
    // Pinned to the page's upper left corner, 5 in from the side; the negative y moves it down,
    // clear of the top bar.
    engine::Anchors::Pin(*row.GetComponent<engine::RectTransform>(), engine::ChildAlignment::UpperLeft, {240, 56},
                         {5, -SOCIAL_BUTTONS_FROM_TOP});
    // The layout spaces the buttons, which is why both are given position zero. They need 110 + 10
    // + 110 = 230 of the row's 240.
    row.AddComponent<engine::RowLayout>()->spacing = 10;
    BindClick(PushButton(row, "Button_Social", "Social", {0, 0}, {110, 56}, PopupTemplateParts::PLAIN_COLOR), root,
              &MainRootPanel::OnClickSocial);
    BindClick(PushButton(row, "Button_MailBox", "Mail", {0, 0}, {110, 56}, PopupTemplateParts::PLAIN_COLOR), root,
              &MainRootPanel::OnClickMailBox);
}

void BuildBottomBar(GameObject& panel, MainRootPanel* root) {
    auto& bar = Box(panel, "BottomBar", {0, -590}, {720, 100});
    Picture(bar, BAR);
    struct Tab {
        const char* name;
        const char* label;
        engine::Color color;
        const char* badge;
    };
    // The order of this table fixes each tab's place, its highlight number and the page it opens,
    // so it must follow the page order. A null badge means that the tab has none.
    const Tab tabs[] = {{"Button_Store", "Store", {0.8f, 0.55f, 0.2f, 1}, "Obj_StoreExclamationMark"},
                        {"Button_CardSetting", "Cards", {0.2f, 0.6f, 0.75f, 1}, nullptr},
                        {"Button_Main", "Lobby", {0.3f, 0.7f, 0.35f, 1}, nullptr},
                        {"Button_Challenge", "Challenge", {0.75f, 0.3f, 0.4f, 1}, "Obj_ChallengeExclamationMark"},
                        {"Button_ShamanPass", "Pass", {0.55f, 0.35f, 0.8f, 1}, "Obj_ShamanPassExclamationMark"}};
    for (int i = 0; i < 5; ++i) {
        // Five tabs of 144 fill the 720 width, with centres at -288, -144, 0, 144 and 288; buttons
        // 136 wide leave gaps of 8.
        auto& button = Box(bar, tabs[i].name, {-288.0f + 144.0f * static_cast<float>(i), 0}, {136, 92});
        // Made before the smaller face, so when switched on it shows only as a 5-unit rim around
        // it. Highlights are numbered from 0, pages on click from 1.
        auto& highlight = Box(button, "Obj_ButtonEnables_" + std::to_string(i), {0, 0}, {136, 92});
        Picture(highlight, HIGHLIGHT)->raycastTarget = false;
        highlight.SetActive(false);
        Picture(Box(button, "Image_Face", {0, 0}, {126, 82}), tabs[i].color)->raycastTarget = false;
        Label(button, "Text", tabs[i].label, 24, {0, 0}, {130, 80});
        // Almost invisible, but it gives the button something to be tapped on, since the highlight
        // and the face both ignore raycasts.
        Picture(button, {0, 0, 0, 0.01f});
        // Page 0 is the empty left page, so tab i opens page i + 1: the Lobby tab, i = 2, passes
        // 3, the place of MainLobbyDialog in PAGE_NAMES.
        BindClick(button.AddComponent<engine::Button>(), root, &MainRootPanel::OnClickBottomButtons, i + 1);
        if (tabs[i].badge) Badge(button, tabs[i].badge, {55, 35});
    }
}

constexpr const char* MAIN_CANVAS_TEMPLATE = "Prefab/UI/Main/MainCanvas";

// Each page at its place on the strip, as the scene holds them before any is enabled (a page
// that has not been shown yet is still where the strip moves to for it).
void BuildPages(GameObject& strip) {
    // The same number indexes PAGE_NAMES and is cast to MainSwipeType, so the two must stay in
    // step. A page without a template is logged and skipped, and the others are still built.
    for (int page = MainSwipePages::FIRST; page <= MainSwipePages::LAST; ++page) {
        std::string path = std::string(MainWindowLinker::DEFAULT_FOLDER) + MainRootPanel::PAGE_NAMES[page];
        if (!engine::Resources::HasTemplate(path)) {
            engine::Log::Error("The lobby has no template for its page " + path);
            continue;
        }
        auto made = engine::Instantiate(engine::Resources::Load(path), &strip);
        if (auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr)
            rect->SetAnchoredPosition({static_cast<float>(MainSwipePages::PagesFromMain(static_cast<MainSwipeType>(page))) *
                                           LobbyPageTemplates::PAGE_WIDTH,
                                       0});
    }
}

// The lobby canvas, built as one template so that its components wake once it is whole (the
// root panel and the pages find each other when they wake).
void BuildMainCanvas(GameObject& canvas) {
    ScreenRoot(canvas, 0);
    auto& panel = Fill(canvas, "MainRootPanel");
    // Added before its children so that the helpers below have a target for their click bindings.
    auto* root = panel.AddComponent<MainRootPanel>();
    // The strip first: the top and bottom bars are drawn over the pages.
    auto& strip = Box(panel, "MainSwiper", {0, 0}, {720, 1280});
    strip.AddComponent<MainSwipe>();
    // Has to come before the social buttons, which are attached to the main page it creates.
    BuildPages(strip);
    BuildSocialButtons(strip, root);
    BuildProfile(panel, root);
    BuildBottomBar(panel, root);

    Fill(canvas, "MainWindowLinker").AddComponent<MainWindowLinker>();

    auto& flight = Fill(canvas, "CurrencyController");
    auto* flightCanvas = flight.AddComponent<engine::Canvas>();
    flightCanvas->sortOrder = CurrencyController::FLIGHT_SORT_ORDER;
    // Its own order under the lobby's canvas: a reward's icons fly over the popup that gave it.
    flightCanvas->overrideSorting = true;
    // The picture for the flying icons; with raycasts off, it can't block taps on what lies under
    // it.
    auto& templete = Box(flight, "CurrencyTemplete", {0, 0}, {48, 48});
    templete.AddComponent<engine::Image>()->raycastTarget = false;
    flight.AddComponent<CurrencyController>();

    // Made last, so the tutorial comes after the root panel among the canvas's children and is
    // drawn over it.
    engine::Instantiate(engine::Resources::Load(TutorialManager::TEMPLATE), &canvas);
}

}  // namespace

// Must be called before BuildMainScene. The page and tutorial templates are registered ahead of
// the canvas, whose builder loads them by name.
void RegisterMainSceneTemplates() {
    RegisterMainPageTemplates();
    RegisterStageSelectTemplates();
    RegisterStageStartTemplates();
    RegisterTutorialTemplate();
    RegisterLobbyTutorialTemplate();
    engine::Resources::RegisterTemplate(MAIN_CANVAS_TEMPLATE, BuildMainCanvas);
}

// The background is a canvas of its own, not part of the lobby template, and its picture takes no
// raycasts.
void BuildMainScene() {
    auto background = GameObject::Create("DepthBGCanvas");
    ScreenRoot(*background, BACKGROUND_SORT_ORDER);
    auto& depth = Box(*background, "MainDepth", {0, 0}, {720, 1280});
    Picture(depth, {0.07f, 0.09f, 0.12f, 1})->raycastTarget = false;
    depth.AddComponent<MainDepthController>();
    engine::Instantiate(engine::Resources::Load(MAIN_CANVAS_TEMPLATE));
}
