// What the lobby asks of the screens above it (cards/, store/, modes/): their windows, their
// lobby pages and the widgets they put on the main page. app/brackmoor fills each hook at
// start-up through the lobby's popup registry. An unset hook is a logged no-op: a window that
// cannot be opened gives a null result, which the waiting routine takes as closed at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/RequestEnums.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "framework/WindowResult.h"

class MainDialogBase;
class ResponseUpdateInit;

struct LobbyHooks {
    using Result = std::shared_ptr<WindowResult<>>;
    using Open = std::function<Result()>;

    // ---- store windows ----
    static inline std::function<Result(const ChestData& chest)> OpenChestReveal;
    static inline std::function<Result(const std::string& keyName)> OpenHiddenPackage;
    static inline std::function<Result(bool isStage)> OpenHiddenFailStore;
    // The new-skin popup for a skin just received.
    static inline std::function<Result(int skinId)> OpenNewSkin;
    static inline Open OpenHeartRecharge;
    static inline Open OpenLobbyPackage;
    static inline Open OpenAdsPot;
    // ---- card windows ----
    static inline Open OpenUserProfile;
    static inline Open OpenBook;
    // The profile popup's bead button, where upgrade beads fly; null when there is none.
    static inline std::function<engine::RectTransform*()> ProfileBeadButton;
    // ---- the card screens as the lobby tutorial drives them ----
    // The profile popup changes to a tab (0 upgrade, 1 skin).
    static inline std::function<void(int tab)> ProfileTab;
    // The shaman-upgrade question for one kind of upgrade.
    static inline std::function<Result(ShamanUpgradeType type)> OpenAskShamanUpgrade;
    // The upgrade that question runs (PopupAskShamanUpgrade::WaitUpgrade); done at once without one.
    static inline std::function<engine::Coroutine()> WaitShamanUpgrade;
    // The card page under the scene object "CardSetting" shows a tab (0 deck, 1 merge, 2 synergy)
    // without its own first-visit help.
    static inline std::function<void(engine::GameObject& cardSetting, int tab)> SetTabGroupForTutorial;

    // The deck page under the scene object "BattleDeck": its card list's content rectangle (the
    // list's cells are that content's children), the card a list cell shows (null for none), and
    // putting a card into the deck being edited.
    static inline std::function<engine::RectTransform*(engine::GameObject& battleDeck)> DeckListContent;
    static inline std::function<std::shared_ptr<const CardData>(engine::GameObject& cell)> ListCellCard;
    static inline std::function<void(engine::GameObject& battleDeck, const CardData& card)> SetUseCard;
    // The card information popup over a list of cards, from the first, sorted as the card list
    // (no second list), for the deck at `deckIndex`; nobody waits for it.
    static inline std::function<void(std::vector<CardData> cards, int deckIndex)> OpenCardInfo;

    // ---- mode windows ----
    static inline Open OpenSocial;
    static inline Open OpenPVP;
    static inline Open OpenInfiniteWave;
    static inline Open OpenDailyDungeon;
    static inline Open OpenDailyQuest;
    static inline Open OpenGrowQuest;
    static inline Open OpenRank;
    static inline Open OpenSetting;
    static inline Open OpenAchievement;
    // Sends again the coupon exchanges an earlier run left unanswered; done at once without any.
    static inline std::function<engine::Coroutine()> ResumeCouponExchanges;
    // With the daily reset's answer the day's reward is shown; without one only the calendar.
    static inline std::function<Result(std::shared_ptr<ResponseUpdateInit> answer)> OpenDailyReward;
    static inline std::function<Result(std::shared_ptr<ResponseUpdateInit> answer)> OpenSpecialDailyReward;

    // ---- pages of other folders ----
    static inline std::function<void(MainDialogBase& store)> StoreNextTab;
    static inline std::function<void(MainDialogBase& store, float normalized)> StoreOpenAt;
    static inline std::function<void(MainDialogBase& store, float normalized)> StoreScrollTo;
    static inline std::function<void(MainDialogBase& cards)> CardSettingNextTab;
    static inline std::function<void(MainDialogBase& cards, int tab)> CardSettingOpenTab;
    // Saves the deck tab's unsaved edits, when it has any.
    static inline std::function<void(MainDialogBase& cards)> SaveChangedDeck;

    // ---- widgets on the main page ----
    static inline std::function<void(engine::GameObject& slot, bool badge)> SetupDailyQuestChest;
    static inline std::function<void(engine::GameObject& button, engine::DateTime end, const std::string& keyName)>
        SetupOfferButton;
    static inline std::function<std::string(engine::GameObject& button)> OfferButtonKey;
    static inline std::function<engine::DateTime(engine::GameObject& button)> OfferButtonEnd;

    // Drops every hook (tests).
    static void Reset();

    // A call of an open hook, or a logged null result when it is unset.
    template <typename Hook, typename... Args>
    static Result Call(const Hook& hook, const char* name, Args&&... args) {
        if (hook) return hook(std::forward<Args>(args)...);
        LogUnset(name);
        return nullptr;
    }
    static void LogUnset(const char* name);
};
