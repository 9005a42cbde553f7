// Another player's stored state, read for one versus battle: cards, decks, skins, shaman
// upgrades and statistics. Built by the versus screen from a leaderboard entry and the answer
// of "GetEnemyUserData".
#pragma once
#include <map>
#include <string>
#include <vector>

#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "data/GrowthRows.h"
#include "data/UnitRows.h"
#include "engine/Json.h"

class ResponseGetEnemyUserData;

class EnemyUserData {
public:
    std::map<int, CardData> HasCard;
    std::map<int, std::vector<int>> Decks;
    std::map<int, std::map<int, bool>> HasSkin;
    ::ShamanUpgradeData ShamanUpgradeData;
    std::vector<SynergyProto> ApplySynergies;
    std::string ID;
    std::string Nickname;
    int Level = 1;
    int PvPPoint = 0;
    int PvPDeckIndex = 0;

    // The opponent's user data (key -> JSON text, or {"Value": text}) and statistics
    // ([{"StatisticName", "Value"}] or {name: value}); unknown keys are ignored.
    void ReadUserData(const engine::Json& userData);
    void ReadStatistics(const engine::Json& statistics);
    void Read(const ResponseGetEnemyUserData& response);

    const ::StatProto* StatProto() const;
    std::string SkinName() const;
    // The defence deck, or null (logged) when the deck index has no deck.
    const std::vector<int>* DefenceDeck() const;
};
