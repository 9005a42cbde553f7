// The game's shared constants: asset, scene and server-key names, and the button and log colours.
// Every part that loads an effect, a template or a scene, or names an ad placement or a store
// product, uses these exact texts.
#pragma once
#include "engine/ColorBlock.h"
#include "engine/Vector.h"

namespace GameDef {

// The constants are implicitly inline, so this header alone defines them. They are plain C
// strings: == between two of them compares addresses, so compare their text through std::string or
// std::string_view. A constant's name doesn't always follow its text, so look at the value before
// matching it with an asset or a server key.
struct StringDef {
    // Scenes
    static constexpr const char* TITLE_SCENE = "TitleScene";
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* BATTLE_SCENE = "BattleScene";

    // Resource folders and templates
    static constexpr const char* MAIN_RESOURCES_PATH = "Prefab/UI/Main/";
    // This folder and the one above end in a slash, so a name is appended as it is:
    // BATTLE_RESOURCES_PATH with "X" gives "Prefab/UI/Battle/X". The two tutorial constants below
    // are whole paths already.
    static constexpr const char* BATTLE_RESOURCES_PATH = "Prefab/UI/Battle/";
    static constexpr const char* BATTLE_TUTORIAL = "Prefab/Tutorial/BattleTutorial";
    static constexpr const char* LOBBY_TUTORIAL = "Prefab/Tutorial/LobbyTutorial";

    // Effects
    static constexpr const char* FX_SUMMON_CREATE = "FX_Charm";
    static constexpr const char* FX_SUMMON_REMOVE = "FX_Remove_Summon";
    static constexpr const char* FX_MONSTER_REMOVE = "FX_Remove_Monster";
    static constexpr const char* FX_WAY_HELP = "FX_WayHelp";
    // The three ghosts start with Ghost_, so a search by the FX_ prefix misses them.
    static constexpr const char* FX_ATTACKER_GHOST = "Ghost_Attacker";
    static constexpr const char* FX_TANKER_GHOST = "Ghost_Tanker";
    static constexpr const char* FX_HELPER_GHOST = "Ghost_Helper";
    static constexpr const char* FX_POISON = "FX_Poison_Loop";
    static constexpr const char* FX_CLEAN_GROUND = "FX_Clean_Ground";
    static constexpr const char* FX_CLEAN_GROUND_ENEMY = "FX_Clean_Ground Enemy";  // the asset's name holds the space
    static constexpr const char* FX_GROUND_NORMAL = "FX_Spon_Normal";
    static constexpr const char* FX_GROUND_LEGEND = "FX_Spon_Legend";
    // The text breaks the pattern of the next two, FX_Upgrade_ and the role, so these names can't
    // be built from the role alone.
    static constexpr const char* FX_UPGRADE_ATTACKER = "FX_Attack_Strong";
    static constexpr const char* FX_UPGRADE_TANKER = "FX_Upgrade_Tanker";
    static constexpr const char* FX_UPGRADE_HELPER = "FX_Upgrade_Helper";
    static constexpr const char* FX_SHAMAN_SHIELD = "FX_ShamanShield";
    static constexpr const char* FX_PORTAL = "FX_Portal";

    // Unit templates
    static constexpr const char* ANIMAL_PREFAB = "AnimalPrefab";
    static constexpr const char* MONSTER_PREFAB = "MonsterPrefab";

    // Currency icons
    static constexpr const char* GEM = "Icon_currency_001";
    static constexpr const char* GOLD = "Icon_currency_002";
    static constexpr const char* HEART = "Icon_currency_003";

    // Rewarded-video placements, also the keys of their cool-downs
    static constexpr const char* ADS_REVERSE_ITEM = "ReverseItem";
    // Since the text doubles as a cool-down key, two placements with the same text would share one
    // cool-down, and a changed text would no longer match a cool-down kept under the old one.
    static constexpr const char* ADS_STAGE_ITEM = "StageItem";
    static constexpr const char* ADS_BRONZE_POT = "BronzePot";
    static constexpr const char* ADS_SILVER_POT = "SilverPot";
    static constexpr const char* ADS_GOLD_POT = "GoldPot";
    static constexpr const char* ADS_DAILY_SUMMON_INIT = "DailySummonInit";
    static constexpr const char* ADS_RECHARGE_HEART = "RechargeHeart";
    static constexpr const char* ADS_SHAMAN_UPGRADE = "ShamanUpgrade";
    static constexpr const char* ADS_FREE_GEM = "FreeGem";
    static constexpr const char* ADS_FREE_BEAD = "FreeBead";
    // The text is PVP alone, unlike its neighbours, which repeat the constant's name in camel
    // case.
    static constexpr const char* ADS_FREE_PVP_TICKET = "PVP";

    static constexpr const char* MAT_SPRITE_DIFFUSE = "_StageMaterials";

    // Hidden-store products
    static constexpr const char* HIDDEN_STORE_STAGE_FAIL = "Stage";
    static constexpr const char* HIDDEN_STORE_REVERSE_FAIL = "Reverse";
    static constexpr const char* HIDDEN_STORE_BEGINNER = "BeginnerPackage";
    // The chapter number stands inside the text with a space on each side. "Stage 1 Clear Package"
    // and "Reverse 1 Clear Package" are different products, so both the first word and the number
    // must match.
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

// Channels run from 0 to 1, with alpha last.
struct ColorDef {
    static constexpr engine::Color WHITE{1, 1, 1, 1};
    static constexpr engine::Color BUTTON_NORMAL{1, 1, 1, 1};
    // The f suffix makes this a float division; 245 / 255 in integers would be 0. The result is
    // about 0.961, just under white.
    static constexpr engine::Color BUTTON_HIGHLIGHTED{245 / 255.f, 245 / 255.f, 245 / 255.f, 1};
    static constexpr engine::Color BUTTON_PRESSED{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
    // The same grey as BUTTON_PRESSED, about 0.784, at an alpha of about 0.502. In the
    // unavailable-looking block a press therefore changes the opacity and not the grey.
    static constexpr engine::Color BUTTON_DISABLE{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};

    // Colour texts of developer log lines: the class name, then the message.
    static constexpr const char* DEBUG_CLASS = "FFFFF";
    static constexpr const char* DEBUG_MESSAGE = "990000";

    // Returned by value, so a caller may alter its copy without touching other buttons.
    static engine::ColorBlock GetStandardButtonColorBlock();
    // A button that looks unavailable in every state but pressed.
    static engine::ColorBlock GetDisableButtonColorBlock();
};

}  // namespace GameDef
