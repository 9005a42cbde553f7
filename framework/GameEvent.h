// The game's own events. On the bus a value travels as event number 33 + value.
//
// Each value is sent either as a plain Event_CommonEvent ("plain") or as an Event_CommonEventArg
// whose arg1 is text (numbers in decimal) and whose arg2 is a std::any. The comment on each value
// names what its senders put there; reference records travel as std::shared_ptr, scene
// components as engine::Ref, plain values (bool, engine::Vector3) as themselves. Handlers test
// the record's class and the any's type before reading.
#pragma once
#include "engine/Enum.h"

enum class GAME_EVENT {
    MAIN_OPENCLOSE_DIALOGS = 0,               // arg1: lobby page number
    MAIN_OPEN_BEFORE_MOVE = 1,                // arg1: lobby page number
    MAIN_MOVE_BOTTOM_BUTTONS = 2,             // arg1: lobby page number
    MAIN_MOVE_TO_STORE = 3,                   // arg1: store scroll position, a fraction ("0", "0.1", "0.6")
    MAIN_MOVE_TO_CARD_SETTING = 4,            // arg1: a number
    TUTORIAL_CREATE_ANIMAL = 5,               // arg2: shared_ptr<BattleTutorial::TutorialData>
    TUTORIAL_USE_SKILL = 6,                   // arg2: shared_ptr<BattleTutorial::TutorialData>
    BATTLE_CREATE_TILES = 7,                  // arg2: shared_ptr<TileMapInfo::CreateTileInfo>
    BATTLE_CREATE_TILES_FOR_CONTINUE = 8,     // arg2: shared_ptr<TileMapInfo::CreateTileInfo>
    USER_LEVEL_UP = 9,                        // never sent
    UPDATE_SHAMAN_HP = 10,                    // plain
    MAIN_SHAMANPASS_EXCLAMATION_CHECK = 11,   // arg1: "1" show, "0" hide
    MAIN_STORE_EXCLAMATION_CHECK = 12,        // plain
    PURCHASE_SHAMAN_PASS = 13,                // arg2: the purchased product (shared_ptr)
    PURCHASE_GEM = 14,                        // arg2: the purchased product (shared_ptr)
    PURCHASE_PACKAGES = 15,                   // arg2: the purchased product (shared_ptr)
    PURCHASE_HIDDEN_STORE = 16,               // arg2: the purchased product (shared_ptr)
    ADS_FINISH_GET_CHEST = 17,                // arg1: the ads type number (0, 1 or 2)
    ADS_FINISH_UPDATE_DAILY_SUMMON = 18,      // plain
    ADS_FINISH_RECHARGE_HEART = 19,           // plain
    ADS_FINISH_STAGE_ITEM = 20,               // plain
    ADS_FINISH_REVERSE_ITEM = 21,             // plain
    ADS_FINISH_REWARD_DOUBLE = 22,            // plain
    ADS_FINISH_CONTINUE_GAME = 23,            // plain
    ADS_FINISH_SHAMAN_UPGRADE = 24,           // plain
    ADS_FINISH_FREE_GEM = 25,                 // plain
    ADS_FINISH_FREE_BEAD = 26,                // plain
    ADS_FINISH_PVP_TICKET = 27,               // plain
    ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE = 28,  // plain
    PROFILE_SHAMAN_ON_OFF = 29,               // arg2: bool, show or hide the shaman
    PROFILE_SHAMAN_UPGRADE_FINISH = 30,       // plain
    TUTORIAL_FINISH = 31,                     // plain
    TUTORIAl_CHANGE_STAGE_LEVEL = 32,         // plain
    PROFILE_BEAD_UPDATE = 33,                 // plain
    UPDATE_PROFILE_SHAMAN = 34,               // plain
    RETURN_TO_POOL_SHAMAN = 35,               // plain
    UPDATE_GROW_QUEST = 36,                   // plain
    SHOW_TILES_FOR_ANIMAL = 37,               // arg1: "1" show, "0" hide; arg2: shared_ptr<CardData>
    SHOW_TILES_FOR_SKILL = 38,                // arg1: "1" show, "0" hide; arg2: shared_ptr<CardData>
    SETUP_TILES = 39,                         // plain
    CREATE_COMPLETE_ANIMAL = 40,              // arg2: shared_ptr<BattleRootBottomController::SummonData>, or an engine::Vector3
    CREATE_TEMPONARY_ANIMAL = 41,             // never sent
    SHOW_RANGE_SKILL_TILES = 42,              // arg2: shared_ptr<BattleSkillReturnTarget::TemponarySkillData>
    SETUP_SKILL_TARGETS = 43,                 // arg2: shared_ptr<BattleSkillReturnTarget::TemponarySkillData>
    APPLY_SKILL_TARGETS = 44,                 // arg2: shared_ptr<BattleSkillCalculate::TemponarySkillData>
    FINISH_BATTLE = 45,                       // plain
    DIE_MONSTER = 46,                         // plain
    DIE_ANIMAL = 47,                          // plain
    FULL_ELIXIR = 48,                         // plain
    NOT_FULL_ELIXIR = 49,                     // plain
    SHOW_ANIMAL_RANGE_TILES = 50,             // plain (hide), or arg2: Ref to the unit or to its heads-up display
    BATTLE_RECALL_TILES = 51,                 // arg2: engine::Vector3, the freed position
    BATTLE_RECALL_SELF = 52,                  // arg1: elixir returned
    BATTLE_MOVE_SUMMON = 53,                  // arg2: shared_ptr<AnimalController::MoveInfo>
    BATTLE_UPGRADE_SUMMON = 54,               // arg1: a number
};
BRACKMOOR_ENUM(GAME_EVENT, MAIN_OPENCLOSE_DIALOGS, MAIN_OPEN_BEFORE_MOVE, MAIN_MOVE_BOTTOM_BUTTONS, MAIN_MOVE_TO_STORE,
               MAIN_MOVE_TO_CARD_SETTING, TUTORIAL_CREATE_ANIMAL, TUTORIAL_USE_SKILL, BATTLE_CREATE_TILES,
               BATTLE_CREATE_TILES_FOR_CONTINUE, USER_LEVEL_UP, UPDATE_SHAMAN_HP, MAIN_SHAMANPASS_EXCLAMATION_CHECK,
               MAIN_STORE_EXCLAMATION_CHECK, PURCHASE_SHAMAN_PASS, PURCHASE_GEM, PURCHASE_PACKAGES,
               PURCHASE_HIDDEN_STORE, ADS_FINISH_GET_CHEST, ADS_FINISH_UPDATE_DAILY_SUMMON,
               ADS_FINISH_RECHARGE_HEART, ADS_FINISH_STAGE_ITEM, ADS_FINISH_REVERSE_ITEM, ADS_FINISH_REWARD_DOUBLE,
               ADS_FINISH_CONTINUE_GAME, ADS_FINISH_SHAMAN_UPGRADE, ADS_FINISH_FREE_GEM, ADS_FINISH_FREE_BEAD,
               ADS_FINISH_PVP_TICKET, ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE, PROFILE_SHAMAN_ON_OFF,
               PROFILE_SHAMAN_UPGRADE_FINISH, TUTORIAL_FINISH, TUTORIAl_CHANGE_STAGE_LEVEL, PROFILE_BEAD_UPDATE,
               UPDATE_PROFILE_SHAMAN, RETURN_TO_POOL_SHAMAN, UPDATE_GROW_QUEST, SHOW_TILES_FOR_ANIMAL,
               SHOW_TILES_FOR_SKILL, SETUP_TILES, CREATE_COMPLETE_ANIMAL, CREATE_TEMPONARY_ANIMAL,
               SHOW_RANGE_SKILL_TILES, SETUP_SKILL_TARGETS, APPLY_SKILL_TARGETS, FINISH_BATTLE, DIE_MONSTER,
               DIE_ANIMAL, FULL_ELIXIR, NOT_FULL_ELIXIR, SHOW_ANIMAL_RANGE_TILES, BATTLE_RECALL_TILES,
               BATTLE_RECALL_SELF, BATTLE_MOVE_SUMMON, BATTLE_UPGRADE_SUMMON)
