// The game built as the program builds it (scenes registered, hooks wired, the start-up run into
// the title), then asked what the lower folders rely on: every hook they declare is set, and the
// service managers live in the manager scene and read the live save records and the next battle.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "GameFixture.h"
#include "GameWiring.h"
#include "ManagerScene.h"
#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "backend/AppsFlyerManager.h"
#include "backend/AttributionService.h"
#include "backend/LiveSaveRecords.h"
#include "backend/LocalNotificationService.h"
#include "backend/NetworkManager.h"
#include "backend/NotificationManager.h"
#include "backend/PlayerModelServices.h"
#include "backend/ResponseBase.h"
#include "backend/ServiceContext.h"
#include "backend/TitlePopupHooks.h"
#include "backend/TitleServices.h"
#include "battle/BattleHooks.h"
#include "battle/BattleInfoBase.h"
#include "battle/ModeBattleInfos.h"
#include "battle/BattleScreenSeams.h"
#include "battle/UnitControls.h"
#include "battle_screens/BattleScreenHooks.h"
#include "cards/CardTemplates.h"
#include "cards/MainCardSettingDialog.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/ObjectPath.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SoundFiles.h"
#include "engine/UiInput.h"
#include "framework/GameInstanceHooks.h"
#include "framework/GameInstanceManager.h"
#include "framework/SoundClips.h"
#include "framework/SoundManager.h"
#include "lobby/LobbyHooks.h"
#include "lobby/TutorialManager.h"
#include "modes/NicknameCalls.h"
#include "units/UnitScreens.h"
#include "widgets/ButtonSound.h"
#include "widgets/LocalizedTextHook.h"
#include "widgets/WidgetHooks.h"

namespace {
namespace fs = std::filesystem;

// The folders below app/, whose headers may declare hooks the game fills.
const char* const kLowerFolders[] = {"engine", "data",   "framework", "widgets", "server", "backend", "battle",
                                     "units",  "battle_screens", "lobby", "cards", "store", "modes"};

// Takes the run of letters, digits and underscores that starts at `at`; from the first letter of
// "GetText;" it gives "GetText". The result is empty when `at` is the end of the text or another
// character stands there, and `at` must not lie past the end, where substr throws. The cast to
// unsigned char is needed because isalnum is undefined for a negative char.
std::string IdentifierAt(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    return text.substr(at, end - at);
}

// Every hook (a static std::function, a list of them, or one through an alias of a function type)
// declared in a lower folder's header, as "folder/Header.h Name".
std::set<std::string> DeclaredHooks() {
    // The match stops just behind the opening bracket of `function<`, with `vector<` allowed
    // before it, so the walk below starts one bracket deep. `inline` must stand directly before
    // the type: `static inline std::function<` matches, `inline static std::function<` does not.
    static const std::regex declaration(R"(inline\s+std::(?:vector<\s*std::)?function<)");
    // Captures the alias name, which the second pass turns into a pattern of its own.
    static const std::regex alias(R"(using\s+(\w+)\s*=\s*std::function<)");
    std::set<std::string> hooks;
    for (const char* folder : kLowerFolders) {
        fs::path root = fs::path(BRACKMOOR_SOURCE_DIR) / folder;
        // The directory iterator throws on a missing path, so a folder that is not there is passed
        // over and adds no hooks.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".h") continue;
            auto read = engine::ReadFile(entry.path());
            if (!read) continue;
            // The regex iterators below point into this string, so it has to stay alive and
            // unchanged while they run; `read` holds it for the whole turn of the loop.
            const std::string& text = *read;
            // Relative to the source root, since the keys of KnownHooks() are written that way,
            // such as "lobby/LobbyHooks.h OpenBook".
            const std::string header = fs::relative(entry.path(), BRACKMOOR_SOURCE_DIR).string();
            // First pass: hooks that spell out their type. The name cannot be captured by the
            // pattern itself, because the signature in between may hold nested template brackets
            // that a regex does not balance.
            for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
                // Past the template's closing bracket(s), the name.
                std::size_t at = static_cast<std::size_t>(it->position() + it->length());
                // Counts brackets until the one opened by `function<` closes. For
                // `function<std::vector<int>(int)> Name` the depth goes 1, 2 at `vector<`, 1 after
                // `int>`, 0 at the last bracket, and `at` ends just behind it. For a list of
                // functions the vector's own closing bracket is still ahead; the next loop skips
                // it along with the spaces.
                for (int depth = 1; at < text.size() && depth > 0; ++at)
                    depth += text[at] == '<' ? 1 : text[at] == '>' ? -1 : 0;
                while (at < text.size() && (text[at] == '>' || std::isspace(static_cast<unsigned char>(text[at])))) ++at;
                // The key holds the header and the name but not the owning struct, so two hooks of
                // one name in the same header count as one. Equal names in different headers stay
                // apart, as OpenHeartRecharge does in lobby/ and battle_screens/.
                hooks.insert(header + " " + IdentifierAt(text, at));
            }
            // Second pass: hooks declared through an alias. With `using Opener =
            // std::function<void()>;` the pattern built here finds `inline Opener OpenRank;` and
            // takes OpenRank. The search stays within the header that defines the alias, so a use
            // of it in another header is not found.
            for (auto it = std::sregex_iterator(text.begin(), text.end(), alias); it != std::sregex_iterator(); ++it) {
                // The iterator keeps a pointer to its regex, so the pattern must be a named
                // variable that outlives the inner loop. The alias name needs no escaping, as it
                // was matched by `\w+`.
                const std::regex use("inline\\s+" + (*it)[1].str() + "\\s+(\\w+)");
                for (auto u = std::sregex_iterator(text.begin(), text.end(), use); u != std::sregex_iterator(); ++u)
                    hooks.insert(header + " " + (*u)[1].str());
            }
        }
    }
    return hooks;
}

// The state of a hook is asked through a function, not stored as a bool: the table is built once
// per process, while the wiring runs anew for each test, and a stored value would keep what was
// true at the first call.
struct Hook {
    std::function<bool()> isSet;
    // Empty when the game must set it; otherwise the screen, not built yet, that will answer it
    // (the model then goes without, as its header says).
    const char* awaits = "";
};

// Joins the header literal and the hook's name into the key that DeclaredHooks() produces, so
// `header` must be a string literal and match the path exactly. The lambda captures nothing
// because the hook is static, and a std::function converts to false while it is empty.
#define HOOK(header, Owner, name) {header " " #name, {[] { return static_cast<bool>(Owner::name); }}}
// As HOOK, with the text that makes the test skip the check. Once the screen answers the hook, the
// entry has to become a HOOK, or losing the wiring later would go unnoticed.
#define AWAITING(header, Owner, name, screen) {header " " #name, {[] { return static_cast<bool>(Owner::name); }, screen}}

// What each declared hook is; a hook declared but missing here fails the test, so a new one is
// looked at once.
const std::map<std::string, Hook>& KnownHooks() {
    // Entries written out by hand are those the macros do not fit or need not: SceneChangeResets
    // is a list, so it counts as set when it holds something, and a hook that may stay empty has a
    // check that returns true. Even those must still be declared in their header, because the test
    // also looks for entries without a declaration.
    static const std::map<std::string, Hook> hooks = {
        HOOK("framework/GameInstanceHooks.h", GameInstanceHooks, AddPlatform),
        HOOK("framework/GameInstanceHooks.h", GameInstanceHooks, InitializePlatform),
        HOOK("framework/GameInstanceHooks.h", GameInstanceHooks, InitialLanguage),
        HOOK("framework/GameInstanceHooks.h", GameInstanceHooks, GetTitleData),
        HOOK("framework/GameInstanceHooks.h", GameInstanceHooks, IsTester),
        {"framework/GameInstanceHooks.h SceneChangeResets", {[] { return !GameInstanceHooks::SceneChangeResets.empty(); }}},
        HOOK("widgets/ButtonSound.h", ButtonSound, PlayEffectSound),
        HOOK("widgets/LocalizedTextHook.h", LocalizedTextHook, TextOf),
        HOOK("widgets/LocalizedTextHook.h", LocalizedTextHook, FontOf),
        HOOK("backend/LiveSaveRecords.h", LiveSaveRecords, GameSave),
        HOOK("backend/ResponseBase.h", ResponseErrorController, ShowGameError),
        HOOK("backend/NetworkManager.h", NetworkManager, AnswerObserver),
        HOOK("backend/ServiceContext.h", ServiceContext, GameSave),
        HOOK("backend/ServiceContext.h", ServiceContext, Options),
        HOOK("backend/ServiceContext.h", ServiceContext, NextBattleStage),
        // Without these two the wrappers use the network manager's blocker and the global popup.
        {"backend/ServiceContext.h SetClickBlocker", {[] { return true; }}},
        {"backend/ServiceContext.h ShowNotice", {[] { return true; }}},
        // A tool's ear on the trace (the screenshot series of a scripted run), not a start-up hook.
        {"engine/Trace.h sListener", {[] { return true; }}},
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, RequestCurrencyRefresh),
        // Without it the grant goes through the network manager.
        {"backend/PlayerModelServices.h SendPurchase", {[] { return true; }}},
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, OpenNewCardPopup),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, QueueSlideMessage),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, ShowToast),
        AWAITING("backend/PlayerModelServices.h", PlayerModelServices, OpenHeartRechargePopup,
                 "the battle scene's heart-recharge popup (battle_screens/)"),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, OpenYesNoPopup),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, OpenStorePage),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, GetText),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, GetFirstLegendReview),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, SetFirstLegendReview),
        HOOK("backend/PlayerModelServices.h", PlayerModelServices, SetLastLoginTime),
        HOOK("backend/TitleServices.h", TitleServices, PlatformLogin),
        HOOK("backend/TitleServices.h", TitleServices, DeviceUniqueIdentifier),
        HOOK("backend/TitleServices.h", TitleServices, IsLoggedIn),
        HOOK("backend/TitleServices.h", TitleServices, Login),
        HOOK("backend/TitleServices.h", TitleServices, InitUser),
        HOOK("backend/TitleServices.h", TitleServices, Combine),
        HOOK("backend/TitleServices.h", TitleServices, StartStageBattle),
        HOOK("backend/TitleServices.h", TitleServices, MakeStageBattle),
        HOOK("backend/TitleServices.h", TitleServices, TakeOverFinishedTitle),
        HOOK("backend/TitleServices.h", TitleServices, InitializePurchase),
        HOOK("backend/TitleServices.h", TitleServices, StartRewardedVideos),
        HOOK("backend/TitleServices.h", TitleServices, LogBootstrapStep),
        HOOK("backend/TitleServices.h", TitleServices, SetAnalyticsUserId),
        {"backend/TitlePopupHooks.h OpenNicknamePopup", {[] { return static_cast<bool>(TitlePopupHooks::OpenNicknamePopup); }}},
        {"backend/TitlePopupHooks.h OpenStoryPopup", {[] { return static_cast<bool>(TitlePopupHooks::OpenStoryPopup); }}},
        HOOK("battle/BattleHooks.h", BattleHooks, IsPausePopupShowing),
        HOOK("battle/BattleHooks.h", BattleHooks, AddPathFinder),
        HOOK("battle/BattleHooks.h", BattleHooks, UpdateCreateTile),
        HOOK("battle/BattleHooks.h", BattleHooks, RecallCreateTile),
        HOOK("battle/UnitControls.h", UnitControls, AddShaman),
        AWAITING("battle/UnitControls.h", UnitControls, AddEnemyShaman, "the opponent's shaman (units/)"),
        HOOK("battle/UnitControls.h", UnitControls, AddManagers),
        HOOK("battle/BattleScreenSeams.h", BattleScreens, OpenTutorialPopup),
        HOOK("units/UnitScreens.h", UnitScreens, Tutorial),
        HOOK("battle_screens/BattleScreenHooks.h", BattleScreenHooks, OpenChestReveal),
        HOOK("battle_screens/BattleScreenHooks.h", BattleScreenHooks, OpenHiddenFailStore),
        HOOK("battle_screens/BattleScreenHooks.h", BattleScreenHooks, OpenHeartRecharge),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenChestReveal),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenHiddenPackage),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenHiddenFailStore),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenNewSkin),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenHeartRecharge),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenLobbyPackage),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenAdsPot),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenUserProfile),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenBook),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, ProfileBeadButton),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, ProfileTab),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenAskShamanUpgrade),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, WaitShamanUpgrade),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, SetTabGroupForTutorial),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, DeckListContent),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, ListCellCard),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, SetUseCard),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenCardInfo),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenSocial),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenPVP),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenInfiniteWave),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenDailyDungeon),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenDailyQuest),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenGrowQuest),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenRank),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenSetting),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenAchievement),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, ResumeCouponExchanges),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenDailyReward),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OpenSpecialDailyReward),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, StoreNextTab),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, StoreOpenAt),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, StoreScrollTo),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, CardSettingNextTab),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, CardSettingOpenTab),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, SaveChangedDeck),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, SetupDailyQuestChest),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, SetupOfferButton),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OfferButtonKey),
        HOOK("lobby/LobbyHooks.h", LobbyHooks, OfferButtonEnd),
        AWAITING("lobby/TutorialManager.h", TutorialManager, OnOffTutorialCircle, "the animal manager (units/)"),
        HOOK("modes/NicknameCalls.h", NicknameCalls, CreateNickname),
        HOOK("modes/NicknameCalls.h", NicknameCalls, ChangeNickname),
    };
    return hooks;
}

// GoogleTest makes a new fixture object for each test, so each one gets its own data folder and
// engine and runs the start-up again. Static state that the start-up does not set again can carry
// over between tests in one process.
class GameWiringTest : public GameFixture {
protected:
    // The base constructor has already set the data folder, opened the preferences and named the
    // assets folder, which the start-up relies on. The defaults apply here: the in-process backend
    // and five frames.
    GameWiringTest() { Build(); }
};

// Compares the headers with the table in both directions: a declared hook must be listed and,
// unless it is awaiting a screen or exempt, be set; a listed one must still be declared.
TEST_F(GameWiringTest, EveryHookALowerFolderDeclaresIsSet) {
    // Fatal, because without the start-up the list below would report hook after hook for one
    // cause.
    ASSERT_TRUE(GameInstanceManager::Instance.Get()) << "the start-up did not run";
    const auto& known = KnownHooks();
    std::set<std::string> declared = DeclaredHooks();
    // Guards the loop against passing on nothing: with a wrong source folder the scan would return
    // an empty set and no hook would be checked. The bound is a loose floor, not the exact count.
    EXPECT_GT(declared.size(), 30u) << "the header scan found too little";
    for (const std::string& hook : declared) {
        auto it = known.find(hook);
        // An unlisted hook has no entry to read, so the loop records the failure and moves on
        // before `it` is used. The failure is not fatal, so one run names all the new hooks.
        if (it == known.end()) {
            ADD_FAILURE() << hook << " is a new hook: wire it in app/brackmoor and list it in KnownHooks() here "
                          << "(as AWAITING its screen while the folder that answers it is not built)";
            continue;
        }
        // Looks at the first character of the text: it is the terminating zero for the empty
        // default, which goes on to the check, and non-zero for an awaited screen, which is
        // skipped whether or not the hook is set.
        if (*it->second.awaits) continue;
        EXPECT_TRUE(it->second.isSet()) << hook << " is not set after the game's wiring";
    }
    // The other direction catches a hook that was renamed, moved to another header or removed: its
    // old key stays in the table but the scan no longer yields it.
    for (const auto& [hook, what] : known) EXPECT_TRUE(declared.count(hook)) << hook << " is no longer declared";
}

TEST_F(GameWiringTest, TheServiceManagersLiveInTheManagerSceneAndReadTheLiveRecords) {
    auto* game = GameInstanceManager::Instance.Get();
    // Five frames must be enough for the start-up to finish loading; the rest of the test reads
    // and changes the records of this object.
    ASSERT_TRUE(game && game->IsLoaded());
    ASSERT_TRUE(AppsFlyerManager::Instance.Get());
    ASSERT_TRUE(NotificationManager::Instance.Get());
    // Compares addresses, not contents. The services must see the very records the game changes,
    // so a copy with equal values would fail here, and the change of the Push option further down
    // depends on the same thing.
    EXPECT_EQ(ServiceContext::CurrentGameSave("test"), &game->GameSave);
    EXPECT_EQ(ServiceContext::CurrentOptions("test"), &game->OptionSave);
    // The data folder is new for this test, so the first line in the log comes from this start-up
    // and not from an earlier run.
    auto lines = Lines(AttributionService::kLogFile);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().contains("start"));

    // The next battle's stage row, whichever mode holds it.
    StageProto stage;
    // The ID and the stage number differ on purpose: the event name expected below ends in 7, so
    // it shows that the stage number was used and not 1001.
    stage.ID = 1001;
    stage.Stage = 7;
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(stage));
    // Fatal, since the next line dereferences the result. The argument matters: for this stage
    // battle true gives the row and false gives null.
    ASSERT_TRUE(ServiceContext::NextBattleStage(true));
    EXPECT_EQ(ServiceContext::NextBattleStage(true)->Stage, 7);
    EXPECT_EQ(ServiceContext::NextBattleStage(false), nullptr);
    AppsFlyerManager::Instance->LogStageClearEvent();
    // Lines() reads the file again on each call, so the new event is already its last entry; the
    // suffix is the number of the stage set above.
    EXPECT_EQ(Lines(AttributionService::kLogFile).back()["event"], "Stage_Clear_7");

    // Push off in the player's options: no reminder.
    LocalNotificationService::Instance().Reset();
    // The reminder list was just cleared, so whatever it holds at the check comes from the call
    // below. The option is changed in the live record without saving it, and the manager has to
    // notice that.
    game->OptionSave.Push = false;
    NotificationManager::Instance->UpdateNotification(AdsType::Gold);
    EXPECT_TRUE(LocalNotificationService::Instance().Scheduled().empty());
    // The same call with the option on schedules exactly one reminder, which shows that the empty
    // list before was due to the option and not to a call that does nothing.
    game->OptionSave.Push = true;
    NotificationManager::Instance->UpdateNotification(AdsType::Gold);
    EXPECT_EQ(LocalNotificationService::Instance().Scheduled().size(), 1u);
}

// Walks the enum values instead of a fixed list, so a sound type added later is checked as well
// and fails until it has a named clip with a file.
TEST_F(GameWiringTest, StartUpFillsEverySoundSlotWithItsShippedClip) {
    auto* sound = SoundManager::Instance.Get();
    ASSERT_TRUE(sound);
    for (BgmSoundType type : engine::EnumInfo<BgmSoundType>::values) {
        // None stands for no sound and has no clip; its slot is checked on its own at the end.
        if (type == BgmSoundType::None) continue;
        const engine::AudioClip& clip = sound->mBgmSounds[type];
        EXPECT_EQ(clip.name, SoundClips::MusicName(type));
        // A clip that has its name but was never measured from its file would fail this bound.
        // Music must be longer than 1, while the effects below need only 0.05, as they can be very
        // short.
        EXPECT_GT(clip.length, 1) << clip.name << ": its file's length";
        EXPECT_TRUE(engine::AudioClipFile(clip)) << clip.name;
    }
    for (EffectSoundType type : engine::EnumInfo<EffectSoundType>::values) {
        if (type == EffectSoundType::None) continue;
        const engine::AudioClip& clip = sound->mEffectSounds[type];
        EXPECT_EQ(clip.name, SoundClips::EffectName(type));
        EXPECT_GT(clip.length, 0.05f) << clip.name;
        EXPECT_TRUE(engine::AudioClipFile(clip)) << clip.name;
    }
    // Filling the slots must leave this one alone, so that asking for no music does not name a
    // clip.
    EXPECT_EQ(sound->mBgmSounds[BgmSoundType::None].name, "");
}

// Follows a video from the ad manager through the ad service to the attribution log, and checks
// what is written there once the player has earned the reward.
TEST_F(GameWiringTest, ARewardedVideoWritesTheAttributionFinish) {
    auto* ads = AdsManager::Instance.Get();
    ASSERT_TRUE(ads);
    ads->InitLoad("PLAYER-1");
    // The outcome and the order of the callbacks are fixed before the ad is shown, so the result
    // does not depend on settings left in the shared service.
    AdsService::Instance().SetSettings({AdsOutcome::Rewarded, AdsCallbackOrder::RewardFirst});
    ads->ShowAd(AdsType::Gold);
    // The events are read after a few frames, which gives the video's callbacks time to arrive.
    Frames(5);
    // The log also has lines without an event, such as the start line, and these are left out. The
    // comparison then covers all events since the start-up, in order: the general one first, then
    // the one with the ad type, and no second pair.
    std::vector<std::string> events;
    for (const auto& line : Lines(AttributionService::kLogFile))
        if (line.contains("event")) events.push_back(line["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"Ads_Finish", "Ads_Finish_Gold"}));
}

// The lobby tutorial hands the hook the page's "CardSetting" content, a child of the page's root.
TEST_F(GameWiringTest, TheTutorialsTabStepSelectsATabOfTheCardPage) {
    // The page is made from its template here, without the lobby around it, so the hook has to
    // work from the content object it is given.
    auto object = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
    auto* page = object->GetComponent<MainCardSettingDialog>();
    auto* content = engine::FindNamed(MainCardSettingDialog::CONTENT_NAME, false);
    // Both pointers are dereferenced below, so a template without the component or without the
    // named child stops the test here.
    ASSERT_TRUE(page && content);
    page->Open();
    LobbyHooks::SetTabGroupForTutorial(*content, 2);
    // The page and its tab group each report an index; both are checked, so that a hook that moves
    // one without the other fails.
    EXPECT_EQ(page->CurrentIndex(), 2);
    EXPECT_EQ(page->mTabGroup->CurrentIndex(), 2);
}

}  // namespace
