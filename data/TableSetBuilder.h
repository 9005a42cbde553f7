// Builds a whole table set from the texts of the data bundle's assets.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/LoadOutcome.h"
#include "data/TableSet.h"

// Asset name -> the asset's whole text.
using DataAssets = std::unordered_map<std::string, std::string>;

// The 41 assets of the data bundle, in load order.
inline constexpr std::array<std::string_view, 41> kDataAssetNames = {
    "gamesetting",      "bad_words",           "monster",          "monstergroup",      "monstergroup_reverse",
    "animal",           "stat",                "item",             "store",             "skill",
    "character_skin",   "rewardgroup",         "upgrade_normal",   "upgrade_rare",      "upgrade_unique",
    "upgrade_legend",   "dailyreward",         "dailyquest",       "shamanpass",        "infinitewave",
    "synergy",          "help",                "dailydungeon",     "accrue",            "notice",
    "shaman_upgrade",   "chest",               "achievement",      "bell_store",        "monster_pvp",
    "monstergroup_pvp", "stage_pvp",           "growth_quest",     "growth_quest_special", "special_dailyreward",
    "stage_cemetery",   "stage_desert",        "stage_volcano",    "reverse_cemetery",  "reverse_desert",
    "reverse_volcano"};

// Fills `set` (which should be fresh) in load order and stops at the first failure,
// naming the asset and line. Safe to run on a worker thread: it touches nothing shared.
LoadOutcome BuildTableSet(const DataAssets& assets, TableSet& set);

// Parses the text of one asset into its table of `set` alone: no other table is read and
// nothing is merged or derived (the fuzz target of the dialect uses it).
LoadOutcome BuildOneTable(std::string_view asset, std::string_view text, TableSet& set);

// Row count of an asset in a built set (the settings count as one row, bad words one
// per word).
std::size_t AssetRowCount(const TableSet& set, std::string_view asset);

// Every value `set` holds for one asset, as text: its rows field by field with their keys and text
// lines, the ids it hides and its warnings. Two loads that read an asset alike describe it alike.
std::string DescribeTable(const TableSet& set, std::string_view asset);
