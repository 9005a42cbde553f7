// The program's shared names: scenes, resource folders, effects, templates, currency icons,
// rewarded-video and cool-down keys, hidden-store products and the versus map.
#pragma once

namespace GameDef {

struct StringDef {
    static constexpr const char* TITLE_SCENE = "TitleScene";
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* BATTLE_SCENE = "BattleScene";
    static constexpr const char* MAIN_RESOURCES_PATH = "Prefab/UI/Main/";
    static constexpr const char* BATTLE_RESOURCES_PATH = "Prefab/UI/Battle/";
    static constexpr const char* BATTLE_TUTORIAL = "Prefab/Tutorial/BattleTutorial";
    static constexpr const char* LOBBY_TUTORIAL = "Prefab/Tutorial/LobbyTutorial";
    static constexpr const char* FX_SUMMON_CREATE = "FX_Charm";
    static constexpr const char* FX_SUMMON_REMOVE = "FX_Remove_Summon";
    static constexpr const char* FX_MONSTER_REMOVE = "FX_Remove_Monster";
    static constexpr const char* FX_WAY_HELP = "FX_WayHelp";
    static constexpr const char* FX_ATTACKER_GHOST = "Ghost_Attacker";
    static constexpr const char* FX_TANKER_GHOST = "Ghost_Tanker";
    static constexpr const char* FX_HELPER_GHOST = "Ghost_Helper";
    static constexpr const char* FX_POISON = "FX_Poison_Loop";
    static constexpr const char* FX_CLEAN_GROUND = "FX_Clean_Ground";
    static constexpr const char* FX_CLEAN_GROUND_ENEMY = "FX_Clean_Ground Enemy";
    static constexpr const char* FX_GROUND_NORMAL = "FX_Spon_Normal";
    static constexpr const char* FX_GROUND_LEGEND = "FX_Spon_Legend";
    static constexpr const char* FX_UPGRADE_ATTACKER = "FX_Attack_Strong";
    static constexpr const char* FX_UPGRADE_TANKER = "FX_Upgrade_Tanker";
    static constexpr const char* FX_UPGRADE_HELPER = "FX_Upgrade_Helper";
    static constexpr const char* FX_SHAMAN_SHIELD = "FX_ShamanShield";
    static constexpr const char* FX_PORTAL = "FX_Portal";
    static constexpr const char* ANIMAL_PREFAB = "AnimalPrefab";
    static constexpr const char* MONSTER_PREFAB = "MonsterPrefab";
    static constexpr const char* GEM = "Icon_currency_001";
    static constexpr const char* GOLD = "Icon_currency_002";
    static constexpr const char* HEART = "Icon_currency_003";
    static constexpr const char* ADS_REVERSE_ITEM = "ReverseItem";
    static constexpr const char* ADS_STAGE_ITEM = "StageItem";
    static constexpr const char* ADS_BRONZE_POT = "BronzePot";
    static constexpr const char* ADS_SILVER_POT = "SilverPot";
    static constexpr const char* ADS_GOLD_POT = "GoldPot";
    static constexpr const char* ADS_DAILY_SUMMON_INIT = "DailySummonInit";
    static constexpr const char* ADS_RECHARGE_HEART = "RechargeHeart";
    static constexpr const char* ADS_SHAMAN_UPGRADE = "ShamanUpgrade";
    static constexpr const char* ADS_FREE_GEM = "FreeGem";
    static constexpr const char* ADS_FREE_BEAD = "FreeBead";
    static constexpr const char* ADS_FREE_PVP_TICKET = "PVP";
    static constexpr const char* MAT_SPRITE_DIFFUSE = "_StageMaterials";
    static constexpr const char* HIDDEN_STORE_STAGE_FAIL = "Stage";
    static constexpr const char* HIDDEN_STORE_REVERSE_FAIL = "Reverse";
    static constexpr const char* HIDDEN_STORE_BEGINNER = "BeginnerPackage";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_1 = "Stage 1 Clear Package";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_2 = "Stage 2 Clear Package";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_3 = "Stage 3 Clear Package";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_4 = "Stage 4 Clear Package";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_5 = "Stage 5 Clear Package";
    static constexpr const char* HIDDEN_STORE_STAGE_CHAPTER_6 = "Stage 6 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_1 = "Reverse 1 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_2 = "Reverse 2 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_3 = "Reverse 3 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_4 = "Reverse 4 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_5 = "Reverse 5 Clear Package";
    static constexpr const char* HIDDEN_STORE_REVERSE_CHAPTER_6 = "Reverse 6 Clear Package";
    static constexpr const char* HIDDEN_SUPERVALUE_1 = "Super Value Package 1";
    static constexpr const char* HIDDEN_SUPERVALUE_2 = "Super Value Package 2";
    static constexpr const char* HIDDEN_SUPERVALUE_3 = "Super Value Package 3";
    static constexpr const char* HIDDEN_TRIPLE_SPEED = "x3 Speed Package";
    static constexpr const char* PVP_BATTLE_MAP = "PVPBattleMap";
};

}  // namespace GameDef
