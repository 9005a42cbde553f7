// The lobby's hooks: the windows, pages and widgets of the card, store and mode folders reached
// through the lobby's popup registry, and the tutorial overlay the battle and its units reach.
#include "LobbyWiring.h"

#include "backend/PlayerModelServices.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle/BattleScreenSeams.h"
#include "cards/CardWindows.h"
#include "engine/Scene.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainScene.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/TutorialManager.h"
#include "modes/ModeStandIns.h"
#include "modes/PopupPVP.h"
#include "modes/PopupRank.h"
#include "units/UnitScreens.h"
#include "store/StoreStandIns.h"

namespace {

using Result = LobbyHooks::Result;

// Asked again at each call, so no hook holds on to a linker from an earlier lobby. It can be null,
// and the callers below check for that.
MainWindowLinker* Registry() { return MainWindowLinker::Instance.Get(); }

// A window of the registry opened by `open`; null when the lobby has no registry or no window.
template <typename Window, typename Open>
Result OpenFrom(Window* (MainWindowLinker::*getter)(), Open open) {
    // The getter is a pointer to a member function, so the window can be asked for only once there
    // is a registry to call it on.
    auto* registry = Registry();
    Window* window = registry ? (registry->*getter)() : nullptr;
    // `open` receives a reference and needs no check of its own. A null result tells the caller
    // that nothing was opened.
    return window ? open(*window) : nullptr;
}

template <typename Window>
LobbyHooks::Open Opener(Window* (MainWindowLinker::*getter)()) {
    // Captures only the getter. The registry and the window are looked up when the hook is called,
    // so the wiring can run before the lobby is built. It fits windows whose OpenPopup takes no
    // arguments; the others are written out below.
    return [getter] { return OpenFrom(getter, [](Window& w) { return w.OpenPopup(); }); };
}

template <typename Page>
Page* As(MainDialogBase& page) {
    // The lobby hands its pages over as their base class. The cast gives null for a page of
    // another type, and each hook then chooses between doing nothing and a plain Open().
    return dynamic_cast<Page*>(&page);
}

}  // namespace

// RegisterGameScenes calls this before it registers any scene, so the templates are known by the
// time a scene builder runs.
void RegisterLobbyTemplates() {
    RegisterLobbyTitleTemplates();
    RegisterLevelUpTemplate();
    RegisterCardTemplates();
    RegisterStoreTemplates();
    RegisterModeTemplates();
    RegisterMainSceneTemplates();
}

// The window hooks share one rule: with no registry or no window they return null or an empty
// result, or do nothing. The hooks that take a page or an object do not need the registry and
// search what they are handed instead.
void WireLobbyHooks() {
    using W = MainWindowLinker;
    // The inner lambda can hold `chest` by reference because OpenFrom calls it before this hook
    // returns and does not store it. The same holds for the key and the answers in the hooks
    // below.
    LobbyHooks::OpenChestReveal = [](const ChestData& chest) {
        return OpenFrom(&W::PopupGotcha, [&chest](PopupGotcha& w) { return w.OpenPopup(chest); });
    };
    LobbyHooks::OpenHiddenPackage = [](const std::string& key) {
        return OpenFrom(&W::PopupHiddenPackage, [&key](PopupHiddenPackage& w) { return w.OpenPopup(key); });
    };
    LobbyHooks::OpenHiddenFailStore = [](bool isStage) {
        return OpenFrom(&W::PopupHiddenFailStore, [isStage](PopupHiddenFailStore& w) { return w.OpenPopup(isStage); });
    };
    LobbyHooks::OpenNewSkin = [](int skinId) {
        return OpenFrom(&W::PopupNewSkin, [skinId](PopupNewSkin& w) { return w.OpenPopup(skinId); });
    };
    LobbyHooks::OpenHeartRecharge = Opener(&W::PopupHeartRecharge);
    LobbyHooks::OpenLobbyPackage = Opener(&W::PopupLobbyPackage);
    LobbyHooks::OpenAdsPot = Opener(&W::PopupAdsPot);
    LobbyHooks::OpenUserProfile = Opener(&W::PopupUserProfile);
    LobbyHooks::OpenBook = Opener(&W::PopupBook);
    // Each step from registry to profile to button may be missing, and any gap ends in null. The
    // path is relative to the profile window, so renaming "TopInfo" or "Button_Bead" in its
    // template makes this return null.
    LobbyHooks::ProfileBeadButton = []() -> engine::RectTransform* {
        auto* registry = Registry();
        auto* profile = registry ? registry->PopupUserProfile() : nullptr;
        auto* bead = profile ? profile->gameObject().transform().Find("TopInfo/Button_Bead") : nullptr;
        return bead ? bead->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    // Switches the tab on the window directly and does not open it, so the profile should be
    // opened through OpenUserProfile first.
    LobbyHooks::ProfileTab = [](int tab) {
        auto* registry = Registry();
        if (auto* profile = registry ? registry->PopupUserProfile() : nullptr) profile->OnValueChangedTab(tab);
    };
    // The handle returned comes from Closed(), asked for after OpenPopup(type) has run. The caller
    // waits on that handle for the window and on WaitShamanUpgrade for the upgrade.
    LobbyHooks::OpenAskShamanUpgrade = [](ShamanUpgradeType type) {
        return OpenFrom(&W::PopupAskShamanUpgrade, [type](PopupAskShamanUpgrade& w) {
            w.OpenPopup(type);
            return w.Closed();
        });
    };
    LobbyHooks::WaitShamanUpgrade = []() -> engine::Coroutine {
        auto* registry = Registry();
        auto* ask = registry ? registry->PopupAskShamanUpgrade() : nullptr;
        // Without the window the caller gets an empty coroutine.
        return ask ? ask->WaitUpgrade() : engine::Coroutine{};
    };
    // The tutorial hands the page's "CardSetting" content, which lives under the page's root.
    LobbyHooks::SetTabGroupForTutorial = [](engine::GameObject& object, int tab) {
        if (auto* cards = object.GetComponentInParent<MainCardSettingDialog>()) cards->SetTabGroupForTutorial(tab);
    };
    // The tutorial hands the deck tab's object "BattleDeck".
    LobbyHooks::DeckListContent = [](engine::GameObject& battleDeck) -> engine::RectTransform* {
        auto* deck = battleDeck.GetComponent<CardSettingDeckDialog>();
        return deck ? deck->ScrollContent() : nullptr;
    };
    LobbyHooks::ListCellCard = [](engine::GameObject& cell) -> std::shared_ptr<const CardData> {
        auto* listed = cell.GetComponent<PopupCardSettingListCell>();
        // The card is copied into an object of its own, so the caller's pointer stays valid when
        // the cell later shows another card or is destroyed.
        return listed ? std::make_shared<const CardData>(listed->Data()) : nullptr;
    };
    LobbyHooks::SetUseCard = [](engine::GameObject& battleDeck, const CardData& card) {
        if (auto* deck = battleDeck.GetComponent<CardSettingDeckDialog>()) deck->SetUseCard(card);
    };
    LobbyHooks::OpenCardInfo = [](std::vector<CardData> cards, int deckIndex) {
        auto* registry = Registry();
        // The list was taken by value so that it can be moved into the popup. When the window is
        // missing it is simply dropped.
        if (auto* popup = registry ? registry->PopupUpgradeAndInfo() : nullptr)
            popup->OpenPopup(0, std::move(cards), {}, CardUpgradeSort::CardList, deckIndex);
    };
    LobbyHooks::OpenSocial = Opener(&W::PopupSocial);
    LobbyHooks::OpenPVP = Opener(&W::PopupPVP);
    // This window opens with OpenPanel rather than OpenPopup, so Opener cannot serve it.
    LobbyHooks::OpenInfiniteWave = [] {
        return OpenFrom(&W::InfiniteWavePanel, [](InfiniteWavePanel& w) { return w.OpenPanel(); });
    };
    LobbyHooks::OpenDailyDungeon = Opener(&W::PopupDailyDungeon);
    LobbyHooks::OpenDailyQuest = Opener(&W::PopupDailyQuest);
    LobbyHooks::OpenGrowQuest = Opener(&W::PopupGrowQuest);
    LobbyHooks::OpenRank = Opener(&W::PopupRank);
    LobbyHooks::OpenSetting = Opener(&W::PopupSetting);
    // Works on the coupon window without opening it, so pending exchanges can go on while the
    // window stays closed.
    LobbyHooks::ResumeCouponExchanges = []() -> engine::Coroutine {
        auto* registry = Registry();
        auto* coupon = registry ? registry->PopupCoupon() : nullptr;
        return coupon ? coupon->ResumePendingExchanges() : engine::Coroutine();
    };
    LobbyHooks::OpenAchievement = Opener(&W::PopupAchievement);
    LobbyHooks::OpenDailyReward = [](std::shared_ptr<ResponseUpdateInit> answer) {
        return OpenFrom(&W::PopupDailyReward, [&answer](PopupDailyReward& w) { return w.OpenPopup(answer); });
    };
    LobbyHooks::OpenSpecialDailyReward = [](std::shared_ptr<ResponseUpdateInit> answer) {
        return OpenFrom(&W::PopupSpecialDailyReward, [&answer](PopupSpecialDailyReward& w) { return w.OpenPopup(answer); });
    };

    // A page that is not the store is left as it is.
    LobbyHooks::StoreNextTab = [](MainDialogBase& page) {
        if (auto* store = As<MainStoreDialog>(page)) store->OnChangeTab();
    };
    // A page of another type is still opened, only without the scroll position, so the caller ends
    // up with an open page either way. StoreScrollTo has no such fallback because it does not open
    // anything.
    LobbyHooks::StoreOpenAt = [](MainDialogBase& page, float normalized) {
        if (auto* store = As<MainStoreDialog>(page)) store->OpenWithNormalized(normalized);
        else page.Open();
    };
    LobbyHooks::StoreScrollTo = [](MainDialogBase& page, float normalized) {
        if (auto* store = As<MainStoreDialog>(page)) store->SetupNormalized(normalized);
    };
    LobbyHooks::CardSettingNextTab = [](MainDialogBase& page) {
        if (auto* cards = As<MainCardSettingDialog>(page)) cards->OnChangeTab();
    };
    // Falls back to a plain Open() as StoreOpenAt does; the tab number is then lost.
    LobbyHooks::CardSettingOpenTab = [](MainDialogBase& page, int tab) {
        if (auto* cards = As<MainCardSettingDialog>(page)) cards->Open(tab);
        else page.Open();
    };
    // The cast comes first in the condition, so IsChangeDeck is asked only of a real card page. An
    // unchanged deck causes no update.
    LobbyHooks::SaveChangedDeck = [](MainDialogBase& page) {
        if (auto* cards = As<MainCardSettingDialog>(page); cards && cards->IsChangeDeck()) cards->UpdateDeckList();
    };

    LobbyHooks::SetupDailyQuestChest = [](engine::GameObject& object, bool badge) {
        if (auto* slot = object.GetComponent<DailyQuestChestSlot>()) slot->Setup(badge);
    };
    // An object without the button component is just switched on, and the end time and key are not
    // used.
    LobbyHooks::SetupOfferButton = [](engine::GameObject& object, engine::DateTime end, const std::string& key) {
        if (auto* button = object.GetComponent<HiddenStoreButtons>()) button->Setup(end, key);
        else object.SetActive(true);
    };
    // An empty key means that the object has no offer button.
    LobbyHooks::OfferButtonKey = [](engine::GameObject& object) {
        auto* button = object.GetComponent<HiddenStoreButtons>();
        return button ? button->KeyName() : std::string();
    };
    // Without a button the result is a default DateTime, so OfferButtonKey is the clearer test of
    // whether there is an offer.
    LobbyHooks::OfferButtonEnd = [](engine::GameObject& object) {
        auto* button = object.GetComponent<HiddenStoreButtons>();
        return button ? button->RemainTime() : engine::DateTime();
    };

    // A new card is revealed by the scene's own reveal popup, in the lobby and in battle.
    PlayerModelServices::OpenNewCardPopup = [](const CardData& card) { return OpenNewCardReveal(card); };

    // The battle and its units reach the tutorial overlay of their scene.
    UnitScreens::Tutorial = []() -> UnitTutorial* { return TutorialManager::Instance.Get(); };
    // The step crosses the hook as a plain int. The cast does not check it, so the caller must
    // pass the value of an existing TutorialDetailStep.
    BattleScreens::OpenTutorialPopup = [](int detailStep) { return OpenTutorial(static_cast<TutorialDetailStep>(detailStep)); };
}
