// Names of the asset bundles the game loads from. The tables' bundle columns use the same
// spellings (bundle folders are case-sensitive); assets/bundles/manifest.json lists them all.
#pragma once

struct BundleNames {
    static constexpr const char* Battle_Effect = "BattleEffect";
    static constexpr const char* Battle_Prefab = "BattlePrefab";
    static constexpr const char* Battle_Scene = "BattleScenes";
    static constexpr const char* Battle_Sound = "BattleSound";
    static constexpr const char* TileMap = "TileMap";
    static constexpr const char* Card = "Card";
    static constexpr const char* Store = "Store";
    static constexpr const char* Common = "Common";
    static constexpr const char* Proto = "GameDatas";
    static constexpr const char* Illust = "Illust";
};
