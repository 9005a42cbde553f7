/*
 * Builds the lobby pages in code and registers each builder under its template path, so a page is
 * put together only when its template is used. A builder first sets up the page root with its
 * swipe type, then adds the page component, then creates the controls and binds their clicks to
 * that component. Object names tie the controls to the page's fields, so a renamed control must be
 * renamed wherever it is looked up. Controls with several states get one object per state, laid on
 * top of each other, and the page switches between them.
 */
#include "lobby/MainPageTemplates.h"

#include <string>

#include "backend/PopupTemplateParts.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "framework/TemplateKit.h"
#include "lobby/CurrencyController.h"
#include "lobby/LobbyPageTemplates.h"
#include "lobby/MainChallengeDialog.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainScrollSwipe.h"
#include "framework/TemplateBinding.h"
#include "widgets/ProgressBar.h"

using namespace TemplateKit;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr engine::Color BADGE{0.9f, 0.15f, 0.15f, 1};
constexpr engine::Color GOLDEN{0.85f, 0.66f, 0.2f, 1};
constexpr engine::Color BLUE{0.25f, 0.45f, 0.85f, 1};
constexpr engine::Color GREEN{0.24f, 0.62f, 0.32f, 1};
constexpr engine::Color PURPLE{0.55f, 0.3f, 0.7f, 1};
constexpr engine::Color TEAL{0.2f, 0.6f, 0.6f, 1};
constexpr engine::Color ORANGE{0.9f, 0.5f, 0.15f, 1};
constexpr engine::Color GREY{0.4f, 0.4f, 0.45f, 1};

// A small marker that starts hidden. It takes no touches, so a press on it still reaches the
// button it sits on.
GameObject& Badge(GameObject& parent, const std::string& name, Vector2 at) {
    auto& badge = Box(parent, name, at, {28, 28});
    Picture(badge, BADGE)->raycastTarget = false;
    badge.SetActive(false);
    return badge;
}

// A captioned picture for one state of a control. Unlike a Badge it starts visible, so the caller
// hides the one of a pair that must not show at first; it takes no touches either.
GameObject& Flag(GameObject& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size,
                 engine::Color color) {
    auto& flag = Box(parent, name, at, size);
    Picture(flag, color)->raycastTarget = false;
    Label(flag, "Text", text, 22, {0, 0}, size);
    return flag;
}

// A bar with its fill image ("Fill").
ProgressBar* Bar(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    auto& bar = Box(parent, name, at, size);
    Picture(bar, PopupTemplateParts::FRAME_COLOR);
    auto& fill = Box(bar, "Fill", {0, 0}, size);
    auto* image = Picture(fill, GOLDEN);
    image->raycastTarget = false;
    // The Filled type lets the image be drawn in part, which is how a fill amount becomes a bar
    // length.
    image->type = engine::Image::Type::Filled;
    auto* progress = bar.AddComponent<ProgressBar>();
    // The bar has to be handed its image here; adding the component alone does not link the two.
    progress->mFillImage = engine::Ref<engine::Image>(image);
    return progress;
}

// A widget of another folder by its template, renamed for the page's field; a plain box when
// that folder has not registered it.
GameObject& Widget(GameObject& parent, const char* templatePath, const std::string& name, Vector2 at, Vector2 size,
                   engine::Color color) {
    // Looked up when the page is built, not when templates are registered, so the folders may
    // register in any order as long as they do so before that.
    if (engine::Resources::HasTemplate(templatePath)) {
        if (auto made = engine::Instantiate(engine::Resources::Load(templatePath), &parent)) {
            // The instance takes the name and place asked for but keeps the template's own size
            // and look; size and color serve only the plain box below.
            made->SetName(name);
            if (auto* rect = made->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(at);
            return *made;
        }
    }
    auto& box = Box(parent, name, at, size);
    Picture(box, color);
    // Gives the plain box a button as well, so the callers' GetComponent finds one to bind in
    // either case.
    box.AddComponent<engine::Button>();
    return box;
}

// The page component is added ahead of the controls because the click bindings need its pointer.
// Starting states are set here too: offers, badges and "Locked" flags begin hidden, and the page
// corrects them from the player's data.
void BuildMainLobby(GameObject& root) {
    BuildPageRoot(root, MainSwipeType::Main);
    auto* page = root.AddComponent<MainLobbyDialog>();
    using D = MainLobbyDialog;

    // Talisman chest.
    auto& bonus = Box(root, "Obj_Bonus", {0, 370}, {420, 120});
    Bar(bonus, "Progress_Bonus", {0, -20}, {400, 36});
    // Same place and size as the bar, so the numbers lie over it.
    Label(bonus, "Text_Progress", "", 24, {0, -20}, {400, 36});
    // This flag and the next share one place; the waiting state is the one shown at first.
    Flag(bonus, "Obj_CanGetReward", "Open!", {0, 30}, {200, 44}, GREEN).SetActive(false);
    Flag(bonus, "Obj_UntilNextBonus", "Talismans", {0, 30}, {200, 44}, GREY);
    auto* getReward = PushButton(bonus, "Button_GetReward", "", {170, 30}, {70, 50}, GOLDEN);
    // The icon stands in for the empty caption and takes no touches, so the button under it
    // receives them.
    Picture(Box(getReward->gameObject(), "Image_Icon", {0, 0}, {44, 44}), engine::Color::White(), "Currency_Talisman")
        ->raycastTarget = false;
    BindClick(getReward, page, &D::OnClickGetReward);

    auto& dailyQuest =
        Widget(root, MainPageTemplates::DAILY_QUEST_CHEST_SLOT, "DailyQuest", {280, 240}, {150, 150}, TEAL);
    // A chest made from a template may have no button on its root; it is then left unbound.
    if (auto* button = dailyQuest.GetComponent<engine::Button>()) BindClick(button, page, &D::OnClickDailyQuest);

    // Left column.
    BindClick(PushButton(root, "Button_Setting", "Setting", {-290, 400}, {120, 64}, GREY), page, &D::OnClickSetting);
    BindClick(PushButton(root, "Button_Notice", "Notice", {-290, 330}, {120, 64}, GREY), page, &D::OnClickNotice);
    BindClick(PushButton(root, "Button_Ranking", "Rank", {-290, 260}, {120, 64}, GREY), page, &D::OnClickRanking);
    BindClick(PushButton(root, "Button_QuestionMark", "?", {-290, 190}, {120, 64}, GREY), page, &D::OnClickQuestionMark);
    BindClick(PushButton(root, "Button_Cafe", "Forum", {-290, 120}, {120, 64}, GREY), page, &D::OnClickCafe);

    // Right column.
    BindClick(PushButton(root, "Button_DailyReward", "Daily", {290, 440}, {120, 64}, ORANGE), page, &D::OnClickDailyReward);
    // Named Obj_ although it is a button, because the page holds it as a plain object in
    // mObj_SpecialDailyReward.
    auto* special = PushButton(root, "Obj_SpecialDailyReward", "Special", {290, 370}, {120, 64}, ORANGE);
    BindClick(special, page, &D::OnClickSpecialDailyReward);
    auto* pot = PushButton(root, "Button_Pot", "Pot", {290, 140}, {120, 64}, PURPLE);
    BindClick(pot, page, &D::OnClickPot);
    Badge(pot->gameObject(), "Obj_PotParticle", {50, 25});
    auto* lobbyPackage = PushButton(root, "Obj_LobbyPackage", "Package", {290, 70}, {120, 64}, GOLDEN);
    BindClick(lobbyPackage, page, &D::OnClickSpecialPackage);
    auto& grow = Box(root, "Button_GrowUpQuest", {290, -10}, {120, 80});
    Picture(grow, GREEN);
    auto* growImage = Picture(Box(grow, "Image_GrowUpQuest", {0, 8}, {110, 50}), GREEN);
    // The button sits on the parent, so the picture inside it must let touches through.
    growImage->raycastTarget = false;
    BindClick(grow.AddComponent<engine::Button>(), page, &D::OnClickGrowUpQuest);
    Label(grow, "Text_QuestText", "", 18, {0, -28}, {120, 24});
    Badge(grow, "Obj_GrowUpQuestExclamation", {50, 30});

    // The offer buttons, shown while their offers run.
    const char* offers[] = {"StageButton", "ReverseButton", "BeginnerButton", "ChapterPackage", "SuperValuePackage"};
    // The index ties three things together: the name in offers, the click handler below and the
    // place in the column. Y runs 60, -20, -100, -180, -260, and a height of 70 leaves 10 between
    // buttons. A new offer needs its name, the loop bound and a handler changed together.
    for (int i = 0; i < 5; ++i) {
        auto& offer = Widget(root, MainPageTemplates::OFFER_BUTTON, offers[i], {-290, 60.0f - 80.0f * static_cast<float>(i)},
                             {120, 70}, GOLDEN);
        if (auto* button = offer.GetComponent<engine::Button>()) {
            // The bound flag is OnClickHiddenStore's isStage: true for the stage offer, false for
            // the reverse one.
            if (i == 0) BindClick(button, page, &D::OnClickHiddenStore, true);
            if (i == 1) BindClick(button, page, &D::OnClickHiddenStore, false);
            if (i == 2) BindClick(button, page, &D::OnClickHiddenBeginner);
            if (i == 3) BindClick(button, page, &D::OnClickChapterPackage);
            if (i == 4) BindClick(button, page, &D::OnClickSuperValuePackage);
        }
        // Hidden even when the template comes active. SetupHiddenStores takes an active button as
        // a running offer, so one left visible without an offer would keep the random re-offer
        // from starting.
        offer.SetActive(false);
    }

    // The shaman, the animal beside it and the upgrade arrow.
    Box(root, "SpineParent", {0, 130}, {10, 10});
    Flag(root, "Obj_ShamanUpgradeArrow", "^", {110, 200}, {40, 40}, GREEN).SetActive(false);

    // Book and achievements.
    auto* book = PushButton(root, "Button_Book", "Book", {-150, -200}, {130, 70}, BLUE);
    BindClick(book, page, &D::OnClickBook);
    Badge(book->gameObject(), "Obj_ExclamationMark", {55, 28});
    auto* achievement = PushButton(root, "Button_Achievement", "Achieve", {150, -200}, {130, 70}, BLUE);
    BindClick(achievement, page, &D::OnClickAchievement);
    Badge(achievement->gameObject(), "Obj_AchievementExclamationMark", {55, 28});

    // The package banner.
    auto& banner = Box(root, "Button_PackageInfos", {0, -300}, {560, 90});
    Picture(banner, PopupTemplateParts::PANEL_COLOR);
    BindClick(banner.AddComponent<engine::Button>(), page, &D::OnClickPackageInfos);
    const char* slides[] = {"Season pass", "Packages", "Value packs"};
    // The slides are stacked in one place and all start visible; the page picks the one to show.
    // Their names end in 0 to 2, in the order of the labels above. They take no touches, so a
    // press goes to the banner's button.
    for (int i = 0; i < 3; ++i) Flag(banner, "Obj_PackageInfo_" + std::to_string(i), slides[i], {0, 0}, {540, 80}, PURPLE);

    // The battle entrances.
    auto* reverse = PushButton(root, "Button_Reverse", "", {-230, -430}, {180, 110}, TEAL);
    BindClick(reverse, page, &D::OnClickReverse);
    Flag(reverse->gameObject(), "Obj_OnReverse", "Reverse", {0, 0}, {170, 100}, TEAL);
    Flag(reverse->gameObject(), "Obj_OffReverse", "Locked", {0, 0}, {170, 100}, GREY).SetActive(false);
    BindClick(PushButton(root, "Button_BattleStart", "Battle", {0, -430}, {200, 130}, ORANGE), page, &D::OnClickBattleStart);
    auto* pvp = PushButton(root, "Button_PVP", "", {230, -430}, {180, 110}, BLUE);
    BindClick(pvp, page, &D::OnClickPVP);
    Flag(pvp->gameObject(), "Obj_OnPVP", "Versus", {0, 0}, {170, 100}, BLUE);
    Flag(pvp->gameObject(), "Obj_OffPVP", "Locked", {0, 0}, {170, 100}, GREY).SetActive(false);
}

// The three entrances lie in a scrolled area: the content is 1000 high in a view of 820, which
// leaves 180 to scroll. They stand 250 apart and are 200 high, so 50 stays free between them.
void BuildChallenge(GameObject& root) {
    BuildPageRoot(root, MainSwipeType::Challenge);
    auto* page = root.AddComponent<MainChallengeDialog>();
    using D = MainChallengeDialog;
    Label(root, "Text_Title", "Challenge", 44, {0, 430}, {600, 70});
    auto& view = Box(root, "ScrollView", {0, -40}, {640, 820});
    auto& content = Box(view, "Content", {0, 0}, {640, 1000});
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    // The scroll rect moves only the object it is given as content, so the buttons are made
    // children of that and not of the view.
    scroll->content = engine::Ref<engine::RectTransform>(content.GetComponent<engine::RectTransform>());
    scroll->horizontal = false;
    // Almost invisible, but it gives the view a surface to touch, so a drag can also begin between
    // the buttons.
    Picture(view, {0, 0, 0, 0.01f});
    view.AddComponent<MainScrollSwipe>();

    auto* wave = PushButton(content, "Button_InfiniteWave", "Endless waves", {0, 330}, {560, 200}, PURPLE);
    BindClick(wave, page, &D::OnClickInfiniteWave);
    Label(wave->gameObject(), "Text_InfiniteWaveTodayReward", "", 24, {0, -60}, {520, 40});
    auto* dungeon = PushButton(content, "Button_DailyDungeon", "Daily dungeon", {0, 80}, {560, 200}, TEAL);
    BindClick(dungeon, page, &D::OnClickDailyDungeon);
    Label(dungeon->gameObject(), "Text_DailyDungeonTodayPlay", "", 24, {0, -60}, {520, 40});
    Badge(dungeon->gameObject(), "Obj_ChallengeExclamationMark", {260, 80});
    auto* pvp = PushButton(content, "Button_ChallengePVP", "Versus", {0, -170}, {560, 200}, BLUE);
    BindClick(pvp, page, &D::OnClickPVP);
    Label(pvp->gameObject(), "Text_PVPRemainCount", "", 24, {0, -60}, {520, 40});
}

// For the two end pages, which have no controls: only the root, its swipe type and the page
// component.
template <typename Page>
void BuildEmpty(GameObject& root, MainSwipeType type) {
    BuildPageRoot(root, type);
    root.AddComponent<Page>();
}

}  // namespace

void RegisterMainPageTemplates() {
    engine::Resources::RegisterTemplate(MainPageTemplates::MAIN_LOBBY_DIALOG, BuildMainLobby);
    engine::Resources::RegisterTemplate(MainPageTemplates::MAIN_CHALLENGE_DIALOG, BuildChallenge);
    // The lambda fixes the page class and the swipe type, since a registered builder is given only
    // the root object.
    engine::Resources::RegisterTemplate(MainPageTemplates::MAIN_LEFT_EMPTY_DIALOG, [](GameObject& root) {
        BuildEmpty<MainLeftEmptyDialog>(root, MainSwipeType::LeftEmpty);
    });
    engine::Resources::RegisterTemplate(MainPageTemplates::MAIN_RIGHT_EMPTY_DIALOG, [](GameObject& root) {
        BuildEmpty<MainRightEmptyDialog>(root, MainSwipeType::RightEmpty);
    });
    RegisterCurrencyMoveTemplate();
}
