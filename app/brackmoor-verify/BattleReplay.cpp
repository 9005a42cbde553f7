/*
 * Replays one battle and hands back its end call only if the replay matches the log it was given.
 * Run refuses a log of another version or table set, StartGame builds a fresh engine,
 * PrepareBattle fills the player model and enters the battle scene, and PlayLog steps the engine
 * while posting the logged inputs. The replayed game writes a log of its own into BattleInputLog,
 * which LogDifference compares with the received one. ReplayTransport answers the game's calls and
 * catches the end call that stops the loop. Those stages depend on each other's order, and
 * StopGame clears up after them.
 */
#include "BattleReplay.h"

#include <ctime>

#include "GameWiring.h"
#include "ManagerScene.h"
#include "backend/AdsManager.h"
#include "backend/AdsService.h"
#include "backend/EnemyUserData.h"
#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "battle/DeveloperBattleStart.h"
#include "battle/ModeBattleInfos.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/AssetBundles.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/UiInput.h"
#include "framework/GameInstanceManager.h"
#include "framework/LocalizationBase.h"
#include "widgets/WidgetHooks.h"

namespace {

using Why = VerifyReply::Why;

// Frames the game may take outside a battle (its start-up, a scene load, the reload of a
// continue) before the replay counts it as stuck.
constexpr uint64_t kFramesOutsideBattle = 1800;

// CPU time of the whole process over all its threads, not wall time, so waiting does not count. 2
// s and 5000000 ns give 2005000.
uint64_t CpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// The snapshot as the combined player data a login answers with.
engine::Json PlayerPayload(const engine::Json& snapshot) {
    const engine::Json stored = snapshot.value("Statistics", engine::Json::object());
    const engine::Json texts = snapshot.value("UserData", engine::Json::object());
    engine::Json statistics = engine::Json::array();
    // Turns the stored map into the list form: {"X": 7} becomes [{"StatisticName": "X", "Value":
    // 7}]. Entries that are not whole numbers, and below texts that are not strings, are dropped
    // without an error.
    if (stored.is_object())
        for (const auto& [name, value] : stored.items())
            if (value.is_number_integer()) statistics.push_back({{"StatisticName", name}, {"Value", value}});
    engine::Json userData = engine::Json::object();
    if (texts.is_object())
        for (const auto& [key, text] : texts.items())
            if (text.is_string()) userData[key] = text;
    // The purse is a constant and not taken from the snapshot; it holds the same 1000000 and 0
    // that ReplayTransport answers an accepted continue with.
    return {{"PlayerProfile", {{"PlayerId", "replay"}}},
            {"PlayerStatistics", std::move(statistics)},
            {"UserData", std::move(userData)},
            {"UserVirtualCurrency", {{"FC", 1000000}, {"PC", 0}}}};
}

// The opponent's data, id and nickname come from the snapshot, but the points come from the
// request's own `opponent` object and are 0 when absent. Without a defence deck there is nobody to
// fight, so the result is empty.
std::optional<EnemyUserData> Opponent(const VerifyRequest& request) {
    const engine::Json& stored = request.snapshot["Opponent"];
    const engine::Json userData = stored.value("UserData", engine::Json::object());
    const engine::Json statistics = stored.value("Statistics", engine::Json::object());
    EnemyUserData enemy;
    enemy.ReadUserData(userData);
    enemy.ReadStatistics(statistics);
    enemy.ID = stored.value("Id", std::string());
    enemy.Nickname = stored.value("Nickname", std::string());
    enemy.PvPPoint = request.opponent.value("point", 0);
    if (!enemy.DefenceDeck()) return std::nullopt;
    return enemy;
}

// A mode with a table looks its row up and, when there is none, breaks to the shared error at the
// end, as StageType::None does. InfiniteWave needs no row and ignores rowId; PVP sets its own
// error.
std::shared_ptr<BattleInfoBase> BattleRecord(const VerifyRequest& request, std::string& error) {
    switch (request.mode) {
        case StageType::Stage:
            if (const StageProto* row = DataManager::AllStages().Find(request.rowId)) return std::make_shared<StageBattleInfo>(*row);
            break;
        case StageType::Reverse:
            if (const ReverseProto* row = DataManager::AllReverses().Find(request.rowId))
                return std::make_shared<ReverseBattleInfo>(*row);
            break;
        case StageType::DailyDungeon:
            if (const DailyDungeonProto* row = DataManager::DailyDungeons().Find(request.rowId))
                return std::make_shared<DailyDungeonBattleInfo>(*row);
            break;
        case StageType::InfiniteWave: return std::make_shared<InfiniteWaveBattleInfo>();
        case StageType::PVP: {
            auto enemy = Opponent(request);
            if (!enemy) {
                error = "the opponent has no versus deck";
                return nullptr;
            }
            const std::vector<int> deck = *enemy->DefenceDeck();
            return std::make_shared<PVPBattleInfo>(*enemy, deck);
        }
        case StageType::None: break;
    }
    error = "no row " + std::to_string(request.rowId) + " of that mode";
    return nullptr;
}

// What the screens would show of a battle, as far as the outcome reads it: the sizes the log
// names, the fixed moment the replay happens at.
void ResetGlobals(const VerifyRequest& request) {
    // These settings are process-wide and a new engine does not replace them, so StartGame calls
    // this before it builds one. Anything left here from an earlier battle could make the same log
    // play differently.
    engine::KeyValueStore::Main().Close();
    engine::KeyValueStore::Main().DeleteAll();
    BattleInputLog::Reset();
    engine::Random::Seed(request.seed);
    BattleManager::FixedSeed.reset();
    DeveloperBattleStart::Requested.reset();
    // The logged touches are raw, so they only hit the same widgets on a screen of the client's
    // size.
    engine::Screen::width = request.log.screenWidth;
    engine::Screen::height = request.log.screenHeight;
    engine::Screen::safeArea = {0, 0, static_cast<float>(request.log.screenWidth), static_cast<float>(request.log.screenHeight)};
    engine::DateTime::SetNowSource([] { return engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc); });
    // A video the battle asks for ends unrewarded by itself: its reward comes at the step the log has it.
    AdsService::Instance().Reset();
    AdsServiceSettings ads;
    ads.outcome = AdsOutcome::Closed;
    AdsService::Instance().SetSettings(ads);
}

// Steps over all scenes so far. The last scene of an active log is still running, so its live
// counter is used in place of its `steps` field: scenes of 300 and 200 steps and an open one at
// step 40 give 540. `own` has to be BattleInputLog's current log, since the counter belongs to
// that one.
uint64_t PlayedSteps(const BattleLog& own) {
    uint64_t steps = 0;
    for (std::size_t i = 0; i < own.scenes.size(); ++i)
        steps += BattleInputLog::Active() && i + 1 == own.scenes.size() ? BattleInputLog::Step() : own.scenes[i].steps;
    return steps;
}

}  // namespace

// Compares from the outside in: settings, number of scenes, then for each scene its inputs and its
// length. The first mismatch is returned, so the text points at where the two battles parted and
// not at what followed from it.
std::string LogDifference(const BattleLog& played, const BattleLog& replayed) {
    BattleLog playedHeader = played, replayedHeader = replayed;
    playedHeader.scenes.clear();
    replayedHeader.scenes.clear();
    if (playedHeader.ToJson() != replayedHeader.ToJson())
        return "the battle's settings differ: played " + playedHeader.ToJson().dump() + ", replayed " +
               replayedHeader.ToJson().dump();
    if (played.scenes.size() != replayed.scenes.size())
        return "the log has " + std::to_string(played.scenes.size()) + " scenes, the replay " +
               std::to_string(replayed.scenes.size());
    for (std::size_t s = 0; s < played.scenes.size(); ++s) {
        const auto& a = played.scenes[s].inputs;
        const auto& b = replayed.scenes[s].inputs;
        // Runs to the longer list, so an entry only one side has is reported as well: with 3
        // inputs played and 2 replayed, input 2 reads "replayed nothing".
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
            auto describe = [](const std::vector<BattleLogEntry>& list, std::size_t at) {
                if (at >= list.size()) return std::string("nothing");
                // Wraps the entry in a log of one scene so that ToJson prints it exactly as it
                // stands in a log.
                BattleLog one;
                one.scenes.push_back({list[at].step, {list[at]}});
                return one.ToJson()["scenes"][0]["in"][0].dump();
            };
            return "scene " + std::to_string(s) + " input " + std::to_string(i) + ": played " + describe(a, i) +
                   ", replayed " + describe(b, i);
        }
        if (played.scenes[s].steps != replayed.scenes[s].steps)
            return "scene " + std::to_string(s) + " ends at step " + std::to_string(replayed.scenes[s].steps) +
                   ", the log says " + std::to_string(played.scenes[s].steps);
    }
    return {};
}

BattleReplay::BattleReplay(std::filesystem::path assetsDir, std::filesystem::path dataDir)
    : mAssets(std::move(assetsDir)), mData(std::move(dataDir)) {
    const auto outcome = DataManager::StaticLoadProtoData(mAssets / "bundles" / "GameDatas");
    // A failure is only noted and construction goes on; Ready and Run report it. A later failure
    // replaces this text, so the message names the last one found.
    if (!outcome.ok) mTablesError = "the tables under " + mAssets.string() + " do not load";
    engine::Resources::SetAssetsFolder(mAssets.string());
    engine::Application::persistentDataPath = mData.string();
    // The bundles as the client holds them once its title has downloaded them: a battle's loads
    // find their assets on the frames they find them in the game.
    engine::AssetBundles::SetContentBase((mAssets / "bundles").string());
    engine::AssetBundles::SetCacheFolder((mData / "bundles").string());
    const auto manifest = engine::AssetBundles::ReadManifest();
    if (!manifest) mTablesError = "the bundles under " + mAssets.string() + " have no manifest";
    for (const auto& bundle : manifest.value_or(std::vector<engine::BundleInfo>{}))
        if (!engine::AssetBundles::Download(bundle)) mTablesError = "the bundle " + bundle.name + " does not copy";
}

BattleReplay::~BattleReplay() { StopGame(); }

bool BattleReplay::Ready(std::string& error) const {
    error = mTablesError;
    return mTablesError.empty();
}

// The clock is read again only after StopGame, so `micros` covers start-up and teardown as well as
// the battle.
VerifyReply BattleReplay::Play(const VerifyRequest& request) {
    const uint64_t started = CpuMicros();
    VerifyReply reply = Run(request);
    StopGame();
    reply.id = request.id;
    reply.micros = CpuMicros() - started;
    return reply;
}

VerifyReply BattleReplay::Run(const VerifyRequest& request) {
    // Unfinished is the answer when the replay could not reach an end, as here where the fault is
    // not in the log; Rejected is for a log that contradicts the replay.
    if (!mTablesError.empty()) return VerifyReply::Refused(request.id, Why::Unfinished, mTablesError);
    // Another version's or table set's log is refused before anything is played.
    if (request.log.app != engine::Application::version || request.log.tables != DataManager::CurrentSet().Digest)
        return VerifyReply::Refused(request.id, Why::Rejected, "the log is of version " + request.log.app + ", tables " +
                                                                   request.log.tables);
    std::string error;
    if (!StartGame(request, error)) return VerifyReply::Refused(request.id, Why::Unfinished, error);
    if (std::string refused = PrepareBattle(request); !refused.empty())
        return VerifyReply::Refused(request.id, Why::BadRequest, refused);
    return PlayLog(request);
}

bool BattleReplay::StartGame(const VerifyRequest& request, std::string& error) {
    StopGame();
    ResetGlobals(request);
    // The transport keeps this pointer and reads the log while the battle runs, so the request has
    // to outlive PlayLog. Begin also drops the previous battle's end call, which would otherwise
    // end PlayLog at once.
    mTransport->Begin(&request.log);
    mEngine = std::make_unique<engine::Engine>();
    engine::UiInput::Install();
    InstallWidgetHooks();
    RegisterGameScenes(mEngine->scenes(), mTransport);
    // No title and no lobby: the battle is entered straight from the manager scene, and a battle
    // that leaves for the lobby has ended without its end call.
    mEngine->scenes().Register(GameInstanceManager::TITLE_SCENE, [] {});
    mEngine->scenes().Register(GameInstanceManager::MAIN_SCENE, [] {});
    WireGame(mData.string());
    GameInstanceManager::InitializeGame();
    for (uint64_t frame = 0; frame < kFramesOutsideBattle; ++frame) {
        mEngine->Step();
        auto& scenes = mEngine->scenes();
        // Waiting for both instances is what lets PrepareBattle use them without a null check. Up
        // to 1800 frames are stepped before the start counts as failed.
        if (!scenes.IsLoading() && scenes.ActiveSceneName() == GameInstanceManager::TITLE_SCENE &&
            GameInstanceManager::Instance && UserManager::Instance)
            return true;
    }
    error = "the game did not start";
    return false;
}

// Returns an empty text on success and the reason otherwise. The scene change comes last because
// the battle reads the model, the settings and the battle record that are set before it.
std::string BattleReplay::PrepareBattle(const VerifyRequest& request) {
    auto* model = UserManager::Instance.Get();
    auto* game = GameInstanceManager::Instance.Get();
    if (!model->SetupUserData(PlayerPayload(request.snapshot))) return "the snapshot does not read as player data";
    model->HasTripleSpeed = request.snapshot.value("TripleSpeed", false);
    // The same seed ResetGlobals gave the engine's generator; both have to be the dealt one for
    // the battle to repeat.
    model->BattleSeed = request.seed;
    // As after a login: a video the battle asks for is shown (and ends unrewarded, see ResetGlobals).
    if (auto* ads = AdsManager::Instance.Get()) ads->InitLoad(model->ID);
    const BattleLog& log = request.log;
    // The replay's texts are English wherever it runs.
    game->OptionSave.SelectedLanguage = SupportedLanguage::EN;
    LocalizationBase::SetLanguage(SupportedLanguage::EN);
    // The local settings the battle reads, as the log says the client had them.
    game->GameSave.QuicklySpeed = log.speed;
    game->GameSave.SummonAutoLocation = log.autoPlacement;
    game->GameSave.IsOpenBattleUpgradePopup = log.noticeSeen;
    game->GameSave.CardAutoSort = log.cardSort;
    // The deck brought is the one of the player's decks the log names; a deck the player lacks
    // shows as a difference of the logs.
    for (const auto& [index, deck] : model->Decks)
        if (deck == log.deck) {
            // The first equal deck is taken. With no match the index stays as it was, and the
            // replay's own log then names another deck, which LogDifference reports as differing
            // settings.
            game->GameSave.LastedSelectTeamIndex = index;
            break;
        }
    std::string error;
    auto info = BattleRecord(request, error);
    if (!info) return error;
    // An unknown item refuses the whole request. An item listed twice is set up twice.
    for (int item : request.items) {
        const ItemProto* row = DataManager::Items().Find(item);
        if (!row) return "no battle item " + std::to_string(item);
        info->SetupItems(*row);
    }
    game->SetBattleInfo(std::move(info));
    // The time scale is global and can still hold an earlier battle's speed.
    engine::Time::SetTimeScale(1);
    game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
    return {};
}

// Each pass checks the limits, posts the inputs due on the next step and then steps the engine by
// one frame. The end call arrives inside Step, so it is seen at the top of the following pass,
// before any limit is tested.
VerifyReply BattleReplay::PlayLog(const VerifyRequest& request) {
    const BattleLog& played = request.log;
    // One position per logged scene: each entry is passed once, and the place is kept between
    // frames.
    std::vector<std::size_t> cursor(played.scenes.size(), 0);
    uint64_t outside = 0;
    auto refuse = [&](Why why, std::string detail) {
        return VerifyReply::Refused(request.id, why, std::move(detail), PlayedSteps(BattleInputLog::Current()));
    };
    while (!mTransport->End()) {
        const BattleLog& own = BattleInputLog::Current();
        const uint64_t steps = PlayedSteps(own);
        // Counted over all scenes together, so a battle cannot get round the cap by going on
        // through continues.
        if (steps >= request.maxSteps) return refuse(Why::Cap, "the battle did not end within " + std::to_string(request.maxSteps) + " steps");
        if (mEngine->scenes().ActiveSceneName() == GameInstanceManager::MAIN_SCENE)
            return refuse(Why::Unfinished, "the battle went back to the lobby without an end");
        if (BattleInputLog::Active()) {
            // Restarting the count makes the limit apply to each gap separately: a scene load and
            // a later reload each get their 1800 frames.
            outside = 0;
            const std::size_t scene = own.scenes.size() - 1;
            if (scene >= played.scenes.size()) return refuse(Why::Rejected, "the battle went on to a scene the log lacks");
            const uint32_t step = BattleInputLog::Step();
            // Reaching the logged length is final only in the last scene, where the end call
            // should have come. An earlier scene may stand at its last step while the next one
            // loads: if scene 0 has 500 steps, step 500 goes on and step 501 is rejected.
            if (step >= played.scenes[scene].steps) {
                if (scene + 1 == played.scenes.size())
                    return refuse(Why::Unfinished, "the log ran out at step " + std::to_string(step) + " of scene " +
                                                       std::to_string(scene) +
                                                       (mTransport->Unanswerable() ? " (a continue it has no answer for)" : ""));
                if (step > played.scenes[scene].steps)
                    return refuse(Why::Rejected, "scene " + std::to_string(scene) + " did not end at step " +
                                                     std::to_string(played.scenes[scene].steps) + " as the log says");
            }
            const auto& inputs = played.scenes[scene].inputs;
            std::size_t& next = cursor[scene];
            while (next < inputs.size() && inputs[next].step <= step) ++next;  // missed: the logs will differ
            // Posted one step ahead because the Step call below is what runs it: at step 41 the
            // entries of step 42 are posted. Several entries may share a step and keep their
            // order.
            for (; next < inputs.size() && inputs[next].step == step + 1; ++next) {
                // Entries that are neither an event nor an advert are passed over here;
                // ReplayTransport looks up the kAnswer ones itself when the game sends its call.
                if (inputs[next].IsEvent()) engine::Input::Post(inputs[next].Event());
                // The video's reward, handed out in that step's update as the advert service's
                // callbacks would have it.
                else if (inputs[next].what == BattleLogEntry::kAdvert)
                    if (auto* ads = AdsManager::Instance.Get()) ads->SetupType(AdsType::ContinueGame);
            }
        } else if (++outside > kFramesOutsideBattle) {
            return refuse(Why::Unfinished, "the battle did not go on");
        }
        mEngine->Step();
    }
    const BattleLog& own = BattleInputLog::Current();
    VerifyReply reply;
    reply.id = request.id;
    reply.steps = PlayedSteps(own);
    // An end call alone is not enough: the replay's log has to equal the received one in settings,
    // inputs and scene lengths before the call is handed back.
    if (std::string difference = LogDifference(played, own); !difference.empty())
        return VerifyReply::Refused(request.id, Why::Rejected, difference, reply.steps);
    // Copied into the reply because the next Begin clears the transport's end call.
    reply.function = mTransport->End()->function;
    reply.args = mTransport->End()->args;
    return reply;
}

void BattleReplay::StopGame() {
    // Play, StartGame and the destructor all call this, so with no engine it does nothing.
    if (!mEngine) return;
    // The engine goes first, so that whatever the game still logs or stores while it is torn down
    // is cleared by the lines below.
    mEngine.reset();
    BattleInputLog::Reset();
    engine::KeyValueStore::Main().Close();
    engine::KeyValueStore::Main().DeleteAll();
}
