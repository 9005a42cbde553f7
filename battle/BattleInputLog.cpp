/*
 * Collects what the battle's handlers report and turns it into a log that can be written as JSON
 * and read back. Took, Answered and AdvertFinished build entries and hand them to Add, which holds
 * them in a pending list while the current frame's step lasts. Once the step has passed, or when
 * BeginScene, CloseScene or Current asks, the list is sorted into event order and appended to the
 * newest scene of one shared log. BeginScene has to come first: reports made while no scene is
 * active are dropped.
 */
#include "battle/BattleInputLog.h"

#include <algorithm>

#include "engine/Time.h"

namespace {

// Outlives the scene that filled it, so that a continued battle can append to it. Close and
// Current return references to this object, so a caller that needs the log past the next
// BeginScene or Reset must copy it.
BattleLog gLog;
// The entries of the step in progress, with their event's place in the frame's events (answers
// and adverts after the events, in the order they came).
uint32_t gPendingStep = 0;
// The number in each pair is a sort key, not a position in this vector.
std::vector<std::pair<int, BattleLogEntry>> gPending;
int gNextLate = 0;

// Far above any event index a frame will have, so answers and adverts sort behind the events: the
// first of a step gets key 1048576, the second 1048577.
constexpr int kLateBase = 1 << 20;

BattleLogScene* CurrentScene() { return gLog.scenes.empty() ? nullptr : &gLog.scenes.back(); }

// The pointer goes into gPending, so it must not be kept across an Add or a flush.
BattleLogEntry* PendingAt(int index) {
    for (auto& [at, entry] : gPending)
        if (at == index) return &entry;
    return nullptr;
}

// Puts the entries of an earlier step in, in their order.
void FlushEarlierStep() {
    // Entries of the current step stay, because a later handler of the same frame may still add an
    // action to them. Entries made at step 12 survive a call at step 12 and are moved by one at
    // step 13.
    if (gPending.empty() || gPendingStep == BattleInputLog::Step()) return;
    // Handlers report in the order they run, which need not be the order of the events: keys 2,
    // 1048576, 0 become 0, 2, 1048576.
    std::stable_sort(gPending.begin(), gPending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (auto* scene = CurrentScene())
        for (auto& [at, pending] : gPending) scene->inputs.push_back(std::move(pending));
    gPending.clear();
    gNextLate = 0;
}

// Sets the entry's step itself, so callers leave it unset. The flush has to precede the change of
// gPendingStep; otherwise entries of two steps would be sorted together by event index alone.
void Add(int index, BattleLogEntry entry) {
    FlushEarlierStep();
    gPendingStep = BattleInputLog::Step();
    entry.step = gPendingStep;
    gPending.emplace_back(index, std::move(entry));
}

// Widening to double is exact and ReadFloat's narrowing undoes it, so a coordinate comes back
// equal, as comparing a replay's log with the original requires.
engine::Json Number(float value) { return static_cast<double>(value); }

// Integers are accepted too, since FromJson supplies a plain 0 for values that were left out.
bool ReadFloat(const engine::Json& json, float& out) {
    if (!json.is_number()) return false;
    out = static_cast<float>(json.get<double>());
    return true;
}

}  // namespace

// Valid for IsEvent() entries: kAnswer and kAdvert are not input kinds, so the cast would make no
// usable event of them.
engine::InputEvent BattleLogEntry::Event() const {
    engine::InputEvent e;
    e.kind = static_cast<engine::InputKind>(what);
    e.position = position;
    e.delta = delta;
    e.afterPress = afterPress;
    return e;
}

engine::Json BattleLog::ToJson() const {
    engine::Json scenesJson = engine::Json::array();
    for (const auto& scene : scenes) {
        engine::Json inputs = engine::Json::array();
        for (const auto& entry : scene.inputs) {
            engine::Json actions = engine::Json::array();
            for (BattleAction action : entry.actions) actions.push_back(static_cast<int>(action));
            engine::Json row = {entry.step, entry.what, actions};
            if (entry.IsEvent()) {
                row.push_back(Number(entry.position.x));
                row.push_back(Number(entry.position.y));
                row.push_back(entry.afterPress ? 1 : 0);
                row.push_back(Number(entry.delta.x));
                row.push_back(Number(entry.delta.y));
            } else {
                // The zeros keep the target at index 8, where FromJson looks for it. A successful
                // continue at step 40 becomes [40, 100, [22], 1, 0, 0, 0, 0,
                // "ContinueGameWithGem"].
                row.push_back(entry.value);
                row.push_back(0);
                row.push_back(0);
                row.push_back(0);
                row.push_back(0);
            }
            // Trimming stops at the first value from the end that is not a default, so zeros in
            // the middle keep their place. A press at (100, 50) with no delta or target shrinks to
            // [step, what, [actions], 100, 50].
            row.push_back(entry.target);
            // Trailing defaults are left out.
            while (row.size() > 3 && (row.back() == 0 || row.back() == 0.0 || row.back() == "")) row.erase(row.size() - 1);
            inputs.push_back(std::move(row));
        }
        scenesJson.push_back({{"steps", scene.steps}, {"in", std::move(inputs)}});
    }
    return {{"v", format},         {"app", app},   {"tables", tables},        {"screen", {screenWidth, screenHeight}},
            {"deck", deck},        {"speed", speed}, {"auto", autoPlacement}, {"notice", noticeSeen},
            {"sort", cardSort},    {"scenes", std::move(scenesJson)}};
}

// Stops at the first fault. The log is built in a local, so a caller sees either a complete log or
// none; `error` is written on failure alone.
std::optional<BattleLog> BattleLog::FromJson(const engine::Json& json, std::string& error) {
    auto fail = [&](const std::string& why) -> std::optional<BattleLog> {
        error = why;
        return std::nullopt;
    };
    if (!json.is_object()) return fail("the log is not an object");
    BattleLog log;
    const auto integer = [&](const char* key, int& out) {
        if (!json.contains(key) || !json[key].is_number_integer()) return false;
        out = json[key].get<int>();
        return true;
    };
    const auto flag = [&](const char* key, bool& out) {
        if (!json.contains(key) || !json[key].is_boolean()) return false;
        out = json[key].get<bool>();
        return true;
    };
    if (!integer("v", log.format)) return fail("the log has no format number");
    if (log.format != kFormat) return fail("the log's format is " + std::to_string(log.format));
    if (!json.contains("app") || !json["app"].is_string() || !json.contains("tables") || !json["tables"].is_string())
        return fail("the log names no version or tables");
    log.app = json["app"].get<std::string>();
    log.tables = json["tables"].get<std::string>();
    // A missing key yields a null value, which fails the array test below, so absent and malformed
    // share one message.
    const engine::Json& screen = json.value("screen", engine::Json());
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer())
        return fail("the log has no screen size");
    log.screenWidth = screen[0].get<int>();
    log.screenHeight = screen[1].get<int>();
    const engine::Json& deck = json.value("deck", engine::Json());
    if (!deck.is_array() || deck.size() > 16) return fail("the log has no deck");
    for (const auto& card : deck) {
        if (!card.is_number_integer()) return fail("a card of the deck is not a number");
        log.deck.push_back(card.get<int>());
    }
    if (!integer("speed", log.speed) || !flag("auto", log.autoPlacement) || !flag("notice", log.noticeSeen) ||
        !flag("sort", log.cardSort))
        return fail("the log lacks a setting of the battle");
    const engine::Json& scenes = json.value("scenes", engine::Json());
    if (!scenes.is_array() || scenes.empty() || scenes.size() > 2) return fail("the log has no scenes or too many");
    for (const auto& sceneJson : scenes) {
        if (!sceneJson.is_object() || !sceneJson.contains("steps") || !sceneJson["steps"].is_number_unsigned() ||
            !sceneJson.contains("in") || !sceneJson["in"].is_array())
            return fail("a scene of the log is not readable");
        BattleLogScene scene;
        scene.steps = sceneJson["steps"].get<uint32_t>();
        // Restarts for each scene because steps count from that scene's own start. Equal steps are
        // allowed, as one frame can hold several inputs: with 90 steps, 10, 10, 40 passes, while
        // 10, 9 or a 91 fails.
        uint32_t last = 0;
        for (const auto& row : sceneJson["in"]) {
            if (!row.is_array() || row.size() < 3 || row.size() > 9 || !row[0].is_number_unsigned() ||
                !row[1].is_number_integer() || !row[2].is_array())
                return fail("an input of the log is not readable");
            BattleLogEntry entry;
            entry.step = row[0].get<uint32_t>();
            entry.what = row[1].get<int>();
            if (entry.step < last || entry.step > scene.steps) return fail("an input of the log is out of order");
            last = entry.step;
            const bool event = entry.IsEvent();
            // Keeps the number inside the range that Event() casts back to an input kind.
            if (event && (entry.what < 0 || entry.what > static_cast<int>(engine::InputKind::Release)))
                return fail("an input of the log is of no known kind");
            for (const auto& action : row[2]) {
                if (!action.is_number_integer() || action.get<int>() < 1 ||
                    action.get<int>() > static_cast<int>(BattleAction::Advert))
                    return fail("an action of the log is of no known kind");
                entry.actions.push_back(static_cast<BattleAction>(action.get<int>()));
            }
            // Puts back what ToJson trimmed: a row that ends after y reads afterPress and both
            // deltas as 0.
            auto at = [&](std::size_t i) -> engine::Json { return i < row.size() ? row[i] : engine::Json(0); };
            if (event) {
                if (!ReadFloat(at(3), entry.position.x) || !ReadFloat(at(4), entry.position.y) ||
                    !at(5).is_number_integer() || !ReadFloat(at(6), entry.delta.x) || !ReadFloat(at(7), entry.delta.y))
                    return fail("an input of the log has no readable place");
                entry.afterPress = at(5).get<int>() != 0;
            } else {
                if (!at(3).is_number_integer()) return fail("an answer of the log has no readable value");
                entry.value = at(3).get<int>();
            }
            // Not read through at(), whose default of 0 would fail the string test.
            const engine::Json target = row.size() > 8 ? row[8] : engine::Json("");
            if (!target.is_string() || target.get<std::string>().size() > 200)
                return fail("an input of the log has no readable target");
            entry.target = target.get<std::string>();
            scene.inputs.push_back(std::move(entry));
        }
        log.scenes.push_back(std::move(scene));
    }
    return log;
}

uint64_t BattleInputLog::BeginScene(bool continued, BattleLog header) {
    // Must run before sSceneFrame changes, since Step() counts from it: a scene begun at frame 500
    // and replaced at frame 1700 ends at step 1200, but would end at 0 after the assignment.
    if (continued) CloseScene();
    // For a battle of its own this moves leftovers into the old log, which is then replaced; left
    // pending, they would land in the new scene.
    Flush();
    sSceneFrame = engine::Time::FrameCount();
    // A continue with no earlier scene also starts afresh with `header`. Otherwise the header is
    // dropped and the log keeps the values of its first scene.
    if (!continued || gLog.scenes.empty()) {
        gLog = std::move(header);
        gLog.scenes.clear();
    }
    gLog.scenes.emplace_back();
    sActive = true;
    // Numbers start at 1, and Reset leaves the counter alone, so a scene's number does not come
    // round again for a later one.
    return ++sScene;
}

uint32_t BattleInputLog::Step() { return static_cast<uint32_t>(engine::Time::FrameCount() - sSceneFrame); }

void BattleInputLog::Took(BattleAction action, int eventIndex) {
    if (!sActive) return;
    const auto& events = engine::Input::FrameEvents();
    int index = eventIndex >= 0 ? eventIndex : engine::Input::DeliveringIndex();
    // The back key is read in Update (the window stack): its handlers act on the frame's back.
    if (index < 0)
        for (std::size_t i = 0; i < events.size() && index < 0; ++i)
            if (events[i].kind == engine::InputKind::Back) index = static_cast<int>(i);
    if (index < 0 || index >= static_cast<int>(events.size())) return;
    // Has to precede the search: an entry of an earlier step with the same event index would
    // otherwise receive this action.
    FlushEarlierStep();
    if (!gPending.empty())
        if (BattleLogEntry* entry = PendingAt(index)) {
            // Several handlers may act on one event. They share one entry, so that a replay posts
            // the event once.
            entry->actions.push_back(action);
            return;
        }
    const engine::InputEvent& e = events[static_cast<std::size_t>(index)];
    BattleLogEntry entry;
    entry.what = static_cast<int>(e.kind);
    entry.actions = {action};
    entry.position = e.position;
    entry.delta = e.delta;
    entry.afterPress = e.afterPress;
    Add(index, std::move(entry));
}

void BattleInputLog::Answered(const std::string& callName, bool succeeded) {
    // Of the calls a battle may see answered (the lobby's polls go on meanwhile), only the
    // continue's changes the battle: the offer closes when its answer comes.
    if (!sActive || callName != kContinueCall) return;
    BattleLogEntry entry;
    entry.what = BattleLogEntry::kAnswer;
    entry.actions = {BattleAction::Answer};
    entry.target = callName;
    entry.value = succeeded ? 1 : 0;
    // Must come before gNextLate is read, because flushing resets it. If that were left to Add,
    // the counter would fall back to 0 after the key was taken, and a second late entry of the
    // step would sort before the first.
    FlushEarlierStep();
    Add(kLateBase + gNextLate++, std::move(entry));
}

// Carries neither target nor value, so its row trims to three elements, such as [30, 101, [23]].
void BattleInputLog::AdvertFinished() {
    if (!sActive) return;
    BattleLogEntry entry;
    entry.what = BattleLogEntry::kAdvert;
    entry.actions = {BattleAction::Advert};
    FlushEarlierStep();
    Add(kLateBase + gNextLate++, std::move(entry));
}

// Unlike FlushEarlierStep, also moves the current step's entries. A later report on the same event
// then starts an entry of its own.
void BattleInputLog::Flush() {
    if (gPending.empty()) return;
    std::stable_sort(gPending.begin(), gPending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (auto* scene = CurrentScene())
        for (auto& [at, pending] : gPending) scene->inputs.push_back(std::move(pending));
    gPending.clear();
    gNextLate = 0;
}

// A second call returns at once, so the step of the first close stands. That step is not below any
// entry's step, which FromJson insists on.
void BattleInputLog::CloseScene() {
    if (!sActive) return;
    Flush();
    if (auto* scene = CurrentScene()) scene->steps = Step();
    sActive = false;
}

void BattleInputLog::CloseScene(uint64_t scene) {
    if (scene == sScene) CloseScene();
}

const BattleLog& BattleInputLog::Close() {
    CloseScene();
    return gLog;
}

// Leaves the scene open: until CloseScene runs, the newest scene's `steps` is still 0, whatever
// its entries say.
const BattleLog& BattleInputLog::Current() {
    Flush();
    return gLog;
}

void BattleInputLog::Reset() {
    gLog = BattleLog{};
    gPending.clear();
    gNextLate = 0;
    sActive = false;
    sSceneFrame = 0;
}
