/*
 * Runs the lobby frame: which page is current, the bottom buttons, their badges, the player's
 * profile and the quit question. A page change saves the deck, moves the highlight, opens the
 * page, raises MAIN_OPEN_BEFORE_MOVE so that the neighbouring pages open, and then starts the
 * swiper. The MAIN_OPENCLOSE_DIALOGS event makes its page current and closes those that are not
 * next to it. mCurrentSwipeType is shared by these paths and tells a real move from a second press
 * on the same page. Windows and pages of other folders are reached through LobbyHooks.
 */
#include "lobby/MainRootPanel.h"

#include "backend/ExtensionComponents.h"
#include "backend/UserManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "lobby/LobbyBadges.h"
#include "lobby/LobbyEventArgs.h"
#include "lobby/LobbyFirstPage.h"
#include "lobby/LobbyHooks.h"
#include "lobby/MainChallengeDialog.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainSwipe.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupMailBox.h"

namespace {
constexpr int BOTTOM_BUTTON_COUNT = 5;
constexpr float MUSIC_FADE_SECONDS = 1.0f;

UserManager* Model() { return UserManager::Instance.Get(); }
}  // namespace

// Collects the controls by name. The results are not checked here; the methods below test each one
// before use, so a missing control costs only its own part of the frame.
void MainRootPanel::Awake() {
    RootPanelBase::Awake();
    auto& root = gameObject();
    mMainSwiper = FindControl<MainSwipe>(root, "MainSwiper");
    // A control that is not found still takes its slot, because SetButtonHighlight relies on slot
    // i belonging to page i + 1.
    for (int i = 0; i < BOTTOM_BUTTON_COUNT; ++i)
        mObj_ButtonEnables.push_back(FindControlRef(root, "Obj_ButtonEnables_" + std::to_string(i)));
    // Includes the two empty end pages, whose positions Start needs.
    for (int page = MainSwipePages::FIRST; page <= MainSwipePages::LAST; ++page)
        mMainDialogs[static_cast<MainSwipeType>(page)] = FindControl<MainDialogBase>(root, PAGE_NAMES[page]);
    mImage_CharacterSkin = FindControl<engine::Image>(root, "Image_CharacterSkin");
    mText_Level = FindControl<engine::Text>(root, "Text_Level");
    mText_Nickname = FindControl<engine::Text>(root, "Text_Nickname");
    mProgress_Exp = FindControl<ProgressBar>(root, "Progress_Exp");
    mText_Exp = FindControl<engine::Text>(root, "Text_Exp");
    mObj_Profile = FindControlRef(root, "Obj_Profile");
    mObj_ShamanPassExclamationMark = FindControlRef(root, "Obj_ShamanPassExclamationMark");
    mObj_StoreExclamationMark = FindControlRef(root, "Obj_StoreExclamationMark");
    mObj_ChallengeExclamationMark = FindControlRef(root, "Obj_ChallengeExclamationMark");
    mObj_ProfileBG = FindControlRef(root, "Obj_ProfileBG");
}

// Handlers that take a record read a page, tab or fraction from it and do nothing when it holds
// none they can use; the last three take no record.
void MainRootPanel::RegisterEventHandlers() {
    using E = GAME_EVENT;
    EventManager::Register<&MainRootPanel::OpenAndCloseDialogs>(this, E::MAIN_OPENCLOSE_DIALOGS);
    EventManager::Register<&MainRootPanel::OpenBeforeMove>(this, E::MAIN_OPEN_BEFORE_MOVE);
    EventManager::Register<&MainRootPanel::MoveClickBottomButtons>(this, E::MAIN_MOVE_BOTTOM_BUTTONS);
    EventManager::Register<&MainRootPanel::GoToStore>(this, E::MAIN_MOVE_TO_STORE);
    EventManager::Register<&MainRootPanel::GoToCardSetting>(this, E::MAIN_MOVE_TO_CARD_SETTING);
    EventManager::Register<&MainRootPanel::ShamanPassComplete>(this, E::MAIN_SHAMANPASS_EXCLAMATION_CHECK);
    EventManager::Register<&MainRootPanel::StoreExclamationCheck>(this, E::MAIN_STORE_EXCLAMATION_CHECK);
    EventManager::Register<&MainRootPanel::ProfileUpdate>(this, E::UPDATE_PROFILE_SHAMAN);
    EventManager::Register<&MainRootPanel::ReturnToPoolShaman>(this, E::RETURN_TO_POOL_SHAMAN);
}

void MainRootPanel::Start() {
    auto* left = Page(MainSwipeType::LeftEmpty);
    auto* right = Page(MainSwipeType::RightEmpty);
    // The swipe limits are the positions of the two end pages, so both must exist; otherwise no
    // limit is set.
    if (auto* swiper = mMainSwiper.Get(); swiper && left && right) swiper->SetupLimit(left->AnchoredX(), right->AnchoredX());
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayBgSound(BgmSoundType::Main, true, MUSIC_FADE_SECONDS);
    if (auto* profile = mObj_Profile.Get()) profile->SetActive(true);
}

// Reads level and experience afresh each frame, so a change shows without an event. With 50
// experience and 200 needed, the bar is filled to 0.25 and the text reads "50 / 200".
void MainRootPanel::Update() {
    auto* model = Model();
    if (!model) return;
    if (auto* level = mText_Level.Get()) level->text = std::to_string(model->Level);
    const ::StatProto* stat = model->StatProto();
    float next = stat ? stat->NextExp : 0;
    // Without a stat row, or with no next level to reach, the bar is full and reads "MAX"; this
    // also avoids dividing by zero.
    if (next > 0) {
        if (auto* bar = mProgress_Exp.Get()) bar->SetFillAmount(static_cast<float>(model->CurrentExp) / next);
        // The goal is a float; the cast to a whole number in the text keeps decimals such as
        // "200.000000" out.
        if (auto* text = mText_Exp.Get())
            text->text = std::to_string(model->CurrentExp) + " / " + std::to_string(static_cast<long long>(next));
    } else {
        if (auto* bar = mProgress_Exp.Get()) bar->SetFillAmount(1);
        if (auto* text = mText_Exp.Get()) text->text = "MAX";
    }
}

void MainRootPanel::OnFocusIn(bool fromBackground) {
    RootPanelBase::OnFocusIn(fromBackground);
    auto* model = Model();
    // Read again here, because SetupInfos sets the name only once, when the panel is added.
    if (auto* nickname = mText_Nickname.Get(); nickname && model) nickname->text = model->Nickname;
}

MainDialogBase* MainRootPanel::Page(MainSwipeType type) const { return mMainDialogs[type].Get(); }
MainSwipe* MainRootPanel::Swiper() const { return mMainSwiper.Get(); }
// Null when the page is missing or is of another class, so callers test the result.
MainLobbyDialog* MainRootPanel::LobbyPage() const { return dynamic_cast<MainLobbyDialog*>(Page(MainSwipeType::Main)); }
MainChallengeDialog* MainRootPanel::ChallengePage() const {
    return dynamic_cast<MainChallengeDialog*>(Page(MainSwipeType::Challenge));
}

// Brings the lobby up in a fixed order: badges, first page, windows asked for by the last battle,
// profile, then the entry sequence. The page comes before the windows and before the entry
// routine, so both start over a chosen page.
void MainRootPanel::OnAfterAdd() {
    RootPanelBase::OnAfterAdd();
    StoreExclamationCheck();
    ChallengeExclamationCheck();

    auto* game = GameInstanceManager::Instance.Get();
    // Without a game instance a null is passed, and the first page is then decided without battle
    // information.
    LobbyFirstPage first = LobbyFirstPage::TakeFrom(game ? game->NextBattleInfo : nullptr);
    if (first.adsPot) {
        // The ad-chest offer starts on the main page before the page is made current.
        if (auto* lobby = LobbyPage()) {
            lobby->Open();
            lobby->StartAdsPot();
        }
        OnClickBottomButtons(static_cast<int>(MainSwipeType::Main));
    } else {
        ShowPage(first.page);
    }
    // These three are separate tests and none is waited for, so more than one window can be opened
    // in a row.
    if (first.infiniteWave) LobbyHooks::Call(LobbyHooks::OpenInfiniteWave, "OpenInfiniteWave");
    if (first.tripleSpeedOffer) LobbyHooks::Call(LobbyHooks::OpenHiddenPackage, "OpenHiddenPackage", "x3 Speed Package");
    if (first.pvp) LobbyHooks::Call(LobbyHooks::OpenPVP, "OpenPVP");

    SetupInfos();
    if (auto* model = Model())
        if (const ShamanPassData* pass = model->CurrentPassData()) ExtensionComponents::CheckShamanPassSlide(*pass, true);
    mEntry = StartCoroutine(CoWaitCheckTutorial());
    // Runs after the first page has been set, so the store is reached as a normal bottom-button
    // press from there.
    if (first.goToStore) OnClickBottomButtons(static_cast<int>(MainSwipeType::Store));
}

// Opens the page itself because OnClickBottomButtons does so only when the page differs from the
// current one. When it does differ, Open runs twice, so a page's Open must bear being repeated.
void MainRootPanel::ShowPage(MainSwipeType page) {
    if (auto* dialog = Page(page)) dialog->Open();
    OnClickBottomButtons(static_cast<int>(page));
}

void MainRootPanel::SetButtonHighlight(int index) {
    // Page 1 belongs to slot 0, so index 3 lights slot 2. An index without a slot, such as 0,
    // turns all of them off.
    for (std::size_t i = 0; i < mObj_ButtonEnables.size(); ++i)
        if (auto* highlight = mObj_ButtonEnables[i].Get()) highlight->SetActive(index == static_cast<int>(i) + 1);
}

// Called at the start of each move, before the current page changes. Without the card page or the
// hook nothing is saved and the move goes on.
void MainRootPanel::SaveChangedDeck() {
    if (auto* cards = Page(MainSwipeType::CardSetting); cards && LobbyHooks::SaveChangedDeck) LobbyHooks::SaveChangedDeck(*cards);
}

// One entry for two cases: a press on another page moves there, a press on the current page acts
// inside it, such as going to the next tab. The deck is saved in both.
void MainRootPanel::OnClickBottomButtons(int index) {
    // The empty end pages have no button, so they are refused here although they exist as pages.
    if (index < MainSwipePages::FIRST_SHOWN || index > MainSwipePages::LAST_SHOWN) {
        engine::Log::Warning("MainRootPanel: there is no bottom button for page " + std::to_string(index));
        return;
    }
    SaveChangedDeck();
    SetButtonHighlight(index);
    auto type = static_cast<MainSwipeType>(index);
    MainDialogBase* page = Page(type);
    if (type != mCurrentSwipeType) {
        // Set before the page opens and the event is raised, so a call for the same page made from
        // either counts as a repeat and does not start a second move.
        mCurrentSwipeType = type;
        if (page) page->Open();
        // Raised before the swiper starts, so that OpenBeforeMove can open the neighbours that may
        // come into view during the slide.
        EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, index);
        if (auto* swiper = mMainSwiper.Get(); swiper && page) {
            // A page without a rect is treated as lying at the origin.
            auto at = page->Rect() ? page->Rect()->AnchoredPosition() : engine::Vector2{};
            swiper->MoveToStraight(type, {at.x, at.y, 0});
        }
        return;
    }
    if (!page) return;
    switch (type) {
        case MainSwipeType::Store:
            if (LobbyHooks::StoreNextTab) LobbyHooks::StoreNextTab(*page);
            break;
        case MainSwipeType::CardSetting:
            if (LobbyHooks::CardSettingNextTab) LobbyHooks::CardSettingNextTab(*page);
            break;
        case MainSwipeType::Challenge:
            if (auto* challenge = ChallengePage()) challenge->UpdateTodayReward();
            break;
        // The remaining pages have nothing to do on a second press.
        default: break;
    }
}

// Like a button press, but with a scroll position. If the store is already current it only
// scrolls; otherwise it opens at that position and slides there. The index is not range-checked,
// unlike in OnClickBottomButtons; GoToStore passes the store's own number.
void MainRootPanel::MoveToStore(int index, float normalized) {
    SaveChangedDeck();
    SetButtonHighlight(index);
    auto type = static_cast<MainSwipeType>(index);
    MainDialogBase* page = Page(type);
    if (!page) return;
    if (type == mCurrentSwipeType) {
        if (LobbyHooks::StoreScrollTo) LobbyHooks::StoreScrollTo(*page, normalized);
        return;
    }
    mCurrentSwipeType = type;
    // Without the hook the page opens in the usual way and the position is dropped.
    if (LobbyHooks::StoreOpenAt) LobbyHooks::StoreOpenAt(*page, normalized);
    else page->Open();
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, index);
    if (auto* swiper = mMainSwiper.Get()) {
        auto at = page->Rect() ? page->Rect()->AnchoredPosition() : engine::Vector2{};
        swiper->MoveToStraight(type, {at.x, at.y, 0});
    }
}

void MainRootPanel::MoveToCardSetting(int index, int tabIndex) {
    SaveChangedDeck();
    SetButtonHighlight(index);
    auto type = static_cast<MainSwipeType>(index);
    MainDialogBase* page = Page(type);
    if (!page) return;
    // Done before the comparison with the current page, so the tab also changes when the card page
    // is already showing; the slide is then skipped.
    if (LobbyHooks::CardSettingOpenTab) LobbyHooks::CardSettingOpenTab(*page, tabIndex);
    else page->Open();
    if (type == mCurrentSwipeType) return;
    mCurrentSwipeType = type;
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, index);
    if (auto* swiper = mMainSwiper.Get()) {
        auto at = page->Rect() ? page->Rect()->AnchoredPosition() : engine::Vector2{};
        swiper->MoveToStraight(type, {at.x, at.y, 0});
    }
}

// Settles the frame on the page named in the record. It opens nothing: it records the page as
// current, sets the highlight and closes distant pages. The store is the only page with the
// profile backdrop.
void MainRootPanel::OpenAndCloseDialogs(std::shared_ptr<EventBase> record) {
    auto page = LobbyEventArgs::Page(record, "OpenAndCloseDialogs", MainSwipePages::FIRST, MainSwipePages::LAST);
    if (!page) return;
    int a = *page;
    mCurrentSwipeType = static_cast<MainSwipeType>(a);
    engine::Trace::Line("lobby", "page " + std::to_string(a));
    if (auto* backdrop = mObj_ProfileBG.Get()) backdrop->SetActive(a == static_cast<int>(MainSwipeType::Store));
    SetButtonHighlight(a);
    // Keeps the page and its direct neighbours open, ready for a swipe: with a = 3, pages 2, 3 and
    // 4 stay and the others close.
    for (int k = MainSwipePages::FIRST; k <= MainSwipePages::LAST; ++k)
        if (k != a && k + 1 != a && a + 1 != k)
            if (auto* dialog = Page(static_cast<MainSwipeType>(k))) dialog->Close();
}

void MainRootPanel::OpenBeforeMove(std::shared_ptr<EventBase> record) {
    auto page = LobbyEventArgs::Page(record, "OpenBeforeMove", MainSwipePages::FIRST, MainSwipePages::LAST);
    // The end pages have a neighbour on one side only; leaving here keeps p - 1 and p + 1 below
    // within the page range.
    if (!page || *page == MainSwipePages::FIRST || *page == MainSwipePages::LAST) return;
    // The page on the far side first: page 5 opens 6 then 4, the others their left then right.
    int p = *page;
    // For ShamanPass and Store the page numbered one higher opens first, for the others the one
    // numbered lower.
    int first = p == static_cast<int>(MainSwipeType::ShamanPass) || p == static_cast<int>(MainSwipeType::Store) ? p + 1 : p - 1;
    int second = p == static_cast<int>(MainSwipeType::ShamanPass) || p == static_cast<int>(MainSwipeType::Store) ? p - 1 : p + 1;
    for (int k : {first, second})
        if (auto* dialog = Page(static_cast<MainSwipeType>(k))) dialog->Open();
}

// Has the same effect as pressing the button, including the repeat action when that page is
// already current.
void MainRootPanel::MoveClickBottomButtons(std::shared_ptr<EventBase> record) {
    if (auto page = LobbyEventArgs::Page(record, "MoveClickBottomButtons", MainSwipePages::FIRST_SHOWN,
                                         MainSwipePages::LAST_SHOWN))
        OnClickBottomButtons(*page);
}

void MainRootPanel::GoToStore(std::shared_ptr<EventBase> record) {
    if (auto normalized = LobbyEventArgs::Fraction(record, "GoToStore"))
        MoveToStore(static_cast<int>(MainSwipeType::Store), *normalized);
}

void MainRootPanel::GoToCardSetting(std::shared_ptr<EventBase> record) {
    if (auto tab = LobbyEventArgs::Number(record, "GoToCardSetting"))
        MoveToCardSetting(static_cast<int>(MainSwipeType::CardSetting), *tab);
}

void MainRootPanel::ShamanPassComplete(std::shared_ptr<EventBase> record) {
    auto number = LobbyEventArgs::Number(record, "ShamanPassComplete");
    if (!number) return;
    // The number serves as a switch: 0 hides the badge, anything else shows it.
    if (auto* badge = mObj_ShamanPassExclamationMark.Get()) badge->SetActive(*number != 0);
}

void MainRootPanel::StoreExclamationCheck() {
    auto* model = Model();
    // Hidden when there is no player model to judge by.
    if (auto* badge = mObj_StoreExclamationMark.Get()) badge->SetActive(model && LobbyBadges::Store(*model));
}

void MainRootPanel::ChallengeExclamationCheck() {
    auto* model = Model();
    if (auto* badge = mObj_ChallengeExclamationMark.Get()) badge->SetActive(model && LobbyBadges::Challenge(*model));
}

void MainRootPanel::ProfileUpdate() {
    LoadPortrait();
    if (auto* lobby = LobbyPage()) lobby->UpdateShaman(false);
}

void MainRootPanel::ReturnToPoolShaman() {
    if (auto* lobby = LobbyPage()) lobby->UpdateShaman(true);
}

// Starts loading the picture of the player's present skin and keeps the handle, so that the next
// call can tell whether this load is still running.
void MainRootPanel::LoadPortrait() {
    auto* model = Model();
    auto* image = mImage_CharacterSkin.Get();
    if (!model || !image) return;
    // Two loads could end in either order; stopping the older one keeps its picture from replacing
    // the newer skin.
    if (!mPortraitLoad.IsDone()) StopCoroutine(mPortraitLoad);
    mPortraitLoad = ExtensionComponents::LoadImageAsyncWithOutAlpha(this, image, BundleNames::Card, model->SkinName());
}

void MainRootPanel::SetupInfos() {
    auto* model = Model();
    if (!model) return;
    if (auto* nickname = mText_Nickname.Get()) nickname->text = model->Nickname;
    auto* image = mImage_CharacterSkin.Get();
    // Loads only when the image does not already show the present skin, which saves a needless
    // load.
    if (image && (image->sprite.empty() || image->sprite != model->SkinName())) LoadPortrait();
}

void MainRootPanel::OnClickSocial() { LobbyHooks::Call(LobbyHooks::OpenSocial, "OpenSocial"); }

void MainRootPanel::OnClickMailBox() {
    if (auto* registry = MainWindowLinker::Instance.Get())
        if (auto* mail = registry->PopupMailBox()) mail->OpenPopup();
}

void MainRootPanel::OnClickProfile() { StartCoroutine(CoWaitProfile()); }

// The lobby figure is switched with UpdateShaman(true) before the window opens and with
// UpdateShaman(false) after it closes, when the skin may have changed. The portrait and the
// upgrade arrow are refreshed at the same point.
engine::Routine MainRootPanel::CoWaitProfile() {
    if (auto* lobby = LobbyPage()) lobby->UpdateShaman(true);
    auto profile = LobbyHooks::Call(LobbyHooks::OpenUserProfile, "OpenUserProfile");
    co_await profile;
    LoadPortrait();
    // Looked up again instead of keeping the pointer from before the wait, since the window may
    // stay open for long.
    if (auto* lobby = LobbyPage()) {
        lobby->UpdateShaman(false);
        lobby->OnOffUpgradeArrow();
    }
}

void MainRootPanel::OnBackButton() { StartCoroutine(CoAskQuit()); }

// Asks before leaving the game. Without a popup manager the question cannot be asked, and the back
// button then does nothing.
engine::Routine MainRootPanel::CoAskQuit() {
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!popup) co_return;
    auto answer = popup->Open(StringConstants::POPUP_EXIT_GAME_TITLE, StringConstants::POPUP_EXIT_GAME_DESC,
                              StringConstants::CONFIRM, StringConstants::CANCEL, true);
    co_await answer;
    // A missing answer counts as a refusal, so only a clear confirmation quits.
    if (!answer || !answer->Value) co_return;
    // The game instance does the quitting when there is one; the direct call is the fallback.
    if (auto* game = GameInstanceManager::Instance.Get()) game->QuitGame();
    else engine::Application::Quit();
}
