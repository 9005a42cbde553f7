/*
 * Empties the shared hook table and logs calls to hooks that were not filled. The hooks are static
 * and outlive whatever filled them, so a callable left behind would still run for the next user of
 * the table.
 */
#include "lobby/LobbyHooks.h"

#include "engine/Log.h"

void LobbyHooks::LogUnset(const char* name) { engine::Log::Warning(std::string("LobbyHooks: ") + name + " is not set"); }

// Assigning null empties a std::function, and its test in Call then fails. A hook added to the
// struct needs its line here too, or Reset leaves it set.
void LobbyHooks::Reset() {
    OpenChestReveal = nullptr;
    OpenHiddenPackage = nullptr;
    OpenHiddenFailStore = nullptr;
    OpenNewSkin = nullptr;
    OpenHeartRecharge = nullptr;
    OpenLobbyPackage = nullptr;
    OpenAdsPot = nullptr;
    OpenUserProfile = nullptr;
    OpenBook = nullptr;
    ProfileBeadButton = nullptr;
    ProfileTab = nullptr;
    OpenAskShamanUpgrade = nullptr;
    WaitShamanUpgrade = nullptr;
    SetTabGroupForTutorial = nullptr;
    DeckListContent = nullptr;
    ListCellCard = nullptr;
    SetUseCard = nullptr;
    OpenCardInfo = nullptr;
    OpenSocial = nullptr;
    OpenPVP = nullptr;
    OpenInfiniteWave = nullptr;
    OpenDailyDungeon = nullptr;
    OpenDailyQuest = nullptr;
    OpenGrowQuest = nullptr;
    OpenRank = nullptr;
    OpenSetting = nullptr;
    OpenAchievement = nullptr;
    ResumeCouponExchanges = nullptr;
    OpenDailyReward = nullptr;
    OpenSpecialDailyReward = nullptr;
    StoreNextTab = nullptr;
    StoreOpenAt = nullptr;
    StoreScrollTo = nullptr;
    CardSettingNextTab = nullptr;
    CardSettingOpenTab = nullptr;
    SaveChangedDeck = nullptr;
    SetupDailyQuestChest = nullptr;
    SetupOfferButton = nullptr;
    OfferButtonKey = nullptr;
    OfferButtonEnd = nullptr;
}
