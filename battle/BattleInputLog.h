// What the player did in a battle, step by step, so that our backend can play the battle again
// from its dealt seed and decide its outcome (the end calls send it as "battleLog").
//
// A step is one engine frame of the battle scene, counted from the frame its battle manager woke
// (0). Every input event that a battle handler acted on is kept with its step and what it did:
//
//   BattleInputLog::Took(BattleAction::Card);          // in a handler, during the event's delivery
//   BattleInputLog::Took(BattleAction::Cell, index);   // for this frame's event `index` (read in Update)
//
// and so is every answer of a backend call that reached the battle while it ran (the continue's
// gems) and every advert that finished during it, each with its step. A replay posts the same
// events at the same steps and answers the same calls then; the log it keeps itself must equal
// the one it plays (BattleReplay in app/brackmoor-verify). A continued battle keeps its log: the
// new scene adds a part whose steps count from its own start.
//
// The text form, compact and versioned ("v"), names the client's version and the digest of its
// tables, so that a log is never replayed on other code or tables:
//   {"v": 1, "app": "1.0.0", "tables": "<sha-256>", "screen": [720, 1280], "deck": [card ids],
//    "speed": 1, "auto": false, "notice": true, "sort": false,
//    "scenes": [{"steps": last step, "in": [[step, what, [actions], x, y, afterPress, dx, dy, target]]}]}
// where `what` is an input kind (engine::InputKind), 100 for a backend answer (target: the call's
// name, x: 1 when it succeeded) or 101 for a finished advert; trailing defaults are left out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Json.h"

// What an input did in the battle. The values are fixed (they are stored in logs).
enum class BattleAction : int {
    Card = 1,           // a card of the hand chosen or put back
    Cell = 2,           // a selection square tapped: a summon or a skill's place
    UnitDown = 3,       // a touch came down on a unit
    UnitUp = 4,         // a touch on a unit ended (opens or closes it)
    SkillTarget = 5,    // a skill card aimed at a unit
    DragStart = 6,      // a placed animal picked up
    DragOver = 7,       // the picked-up animal moved over a cell
    Drop = 8,           // the picked-up animal let go
    UnitUpgrade = 9,    // an animal's upgrade button
    UnitRecall = 10,    // an animal's recall button
    ClassUpgrade = 11,  // a class upgrade of the bottom bar
    Speed = 12,         // the speed button
    TrialSpeed = 13,    // the endless mode's triple-speed trial
    Pause = 14,
    Resume = 15,
    Continue = 16,      // the continue offer answered (gems, advert or no)
    AutoPlacement = 17, // automatic placement switched
    BuildTiles = 18,    // the bottom bar's build and recall buttons
    RecallTiles = 19,
    NoticeClosed = 20,  // the one-time battle-upgrade notice closed
    Tutorial = 21,      // a step of the battle tutorial tapped on
    Answer = 22,        // a backend call's answer reached the battle
    Advert = 23,        // an advert finished
};

struct BattleLogEntry {
    static constexpr int kAnswer = 100, kAdvert = 101;

    uint32_t step = 0;
    int what = 0;                       // an engine::InputKind, kAnswer or kAdvert
    std::vector<BattleAction> actions;
    engine::Vector2 position, delta;
    bool afterPress = false;
    std::string target;                 // an answer's call name
    int value = 0;                      // an answer: 1 when it succeeded

    bool IsEvent() const { return what != kAnswer && what != kAdvert; }
    // The event to post again (IsEvent() entries).
    engine::InputEvent Event() const;
    bool operator==(const BattleLogEntry&) const = default;
};

struct BattleLogScene {
    uint32_t steps = 0;                 // the scene's last step (its end call, or the continue)
    std::vector<BattleLogEntry> inputs;
    bool operator==(const BattleLogScene&) const = default;
};

struct BattleLog {
    static constexpr int kFormat = 1;

    int format = kFormat;
    std::string app;                    // engine::Application::version of the client
    std::string tables;                 // TablesDigest of its tables
    int screenWidth = 0, screenHeight = 0;
    std::vector<int> deck;              // the battle's deck, as the record holds it
    int speed = 1;                      // the saved battle speed at the start
    bool autoPlacement = false, noticeSeen = false, cardSort = false;
    std::vector<BattleLogScene> scenes;

    engine::Json ToJson() const;
    // Nothing, with `error` filled, for a text that is not a log of this form.
    static std::optional<BattleLog> FromJson(const engine::Json& json, std::string& error);
};

class BattleInputLog {
public:
    // The one backend call whose answer the battle waits for while it runs.
    static constexpr const char* kContinueCall = "ContinueGameWithGem";

    // A battle scene's manager woke: a battle of its own starts a new log with `header` (its
    // scenes ignored); a continued one adds a scene to the log it has. The continued scene wakes
    // before the one it replaces is destroyed: that one's part ends here. Returns the scene's
    // number, for CloseScene.
    static uint64_t BeginScene(bool continued, BattleLog header);
    // The scene's step now.
    static uint32_t Step();
    // A battle handler acted on this frame's input event `eventIndex` (-1: the one being delivered,
    // else the frame's back key); a call that no input made is not kept.
    static void Took(BattleAction action, int eventIndex = -1);
    // A backend call's answer or an advert's end reached the battle.
    static void Answered(const std::string& callName, bool succeeded);
    static void AdvertFinished();
    // The battle ends: the scene's last step is this one; the log as it will be sent.
    static const BattleLog& Close();
    // The scene is left for a continue: its last step is this one.
    static void CloseScene();
    // The same for the scene BeginScene numbered `scene`; nothing once another has begun.
    static void CloseScene(uint64_t scene);

    static const BattleLog& Current();
    static bool Active() { return sActive; }
    static void Reset();

private:
    static void Flush();

    static inline bool sActive = false;
    static inline uint64_t sSceneFrame = 0;
    static inline uint64_t sScene = 0;
};
