// The units' test bench for a versus battle: the units' bench (UnitFixture.h) with a versus record
// against a sample opponent, the player's small board, and the opponent's half drawn as text, with
// the opponent's two managers and the opponent's shaman on its cell. By default the opponent's half
// is the sample arena's (PVPBattleMap), where the AI's fixed cells lie.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "backend/EnemyUserData.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyMonsterManager.h"
#include "units/EnemyShamanController.h"
#include "units/PVPEnemyAnimalController.h"

class OpponentTest : public UnitTest {
protected:
    ~OpponentTest() override {
        if (mTablesChanged)
            DataManager::StaticLoadProtoData(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas");
    }

    // The sample tables with some game settings given other values (key -> value text); the sample
    // comes back after the test.
    void Settings(const std::map<std::string, std::string>& values) {
        DataAssets assets;
        ASSERT_TRUE(DataManager::LoadDataAssets(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas", assets).ok);
        std::istringstream in(assets["gamesetting"]);
        std::string text, line;
        while (std::getline(in, line)) {
            auto comma = line.find(',');
            auto key = line.substr(0, comma);
            if (auto found = values.find(key); comma != std::string::npos && found != values.end()) line = key + "," + found->second;
            text += line + "\n";
        }
        assets["gamesetting"] = text;
        mTablesChanged = true;
        auto outcome = DataManager::LoadProtoData(assets);
        ASSERT_TRUE(outcome.ok) << outcome.asset << ":" << outcome.line << " " << outcome.error;
    }

    // The sample arena's opponent half, x from -3, top row y = 6: 'S' its shaman's cell, '1' a wave cell.
    static std::vector<std::string> ArenaRows() { return {".o####.", "oo#oo#o", "oo#oo#o", "oo#oo##", ".oSoo1#"}; }

    // An opponent holding the cards (id, level) with all of them in its versus deck 0.
    static EnemyUserData Opponent(const std::vector<std::pair<int, int>>& cards, int level = 10) {
        EnemyUserData enemy;
        enemy.ID = "opponent";
        enemy.Nickname = "Rival";
        enemy.Level = level;
        enemy.PvPPoint = 1200;
        enemy.PvPDeckIndex = 0;
        std::vector<int> deck;
        for (auto [id, cardLevel] : cards) {
            CardData card;
            card.ID = id;
            card.Level = cardLevel;
            enemy.HasCard[id] = card;
            deck.push_back(id);
        }
        enemy.Decks[0] = deck;
        return enemy;
    }

    // The versus battle: the player's board (rows at y <= 0, as Battle draws them with maxY 0) and
    // the opponent's half, then its managers and its shaman.
    void Versus(const EnemyUserData& enemy, std::vector<std::string> enemyRows = ArenaRows(), int enemyMinX = -3,
                int enemyMaxY = 6, std::vector<std::string> playerRows = {"#ooo", "Sooo"}) {
        auto record = std::make_shared<PVPBattleInfo>(enemy, enemy.Decks.count(enemy.PvPDeckIndex)
                                                                 ? enemy.Decks.at(enemy.PvPDeckIndex)
                                                                 : std::vector<int>{});
        Battle(record, playerRows, 0, 0);
        auto tiles = std::make_shared<TileDictionary>();
        auto way = std::make_shared<CellList>(), side = std::make_shared<CellList>();
        engine::Vector3Int shamanCell, wave;
        for (int y = static_cast<int>(enemyRows.size()) - 1; y >= 0; --y)
            for (int x = 0; x < static_cast<int>(enemyRows[static_cast<std::size_t>(y)].size()); ++x) {
                char c = enemyRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                engine::Vector3Int cell{enemyMinX + x, enemyMaxY - y, 0};
                if (c == '.') continue;
                bool walk = c != 'o';
                tiles->Add(cell, walk);
                (walk ? way : side)->push_back(cell);
                if (c == 'S') shamanCell = cell;
                if (c == '1') wave = cell;
            }
        map->SetupPVPEnemyTiles(shamanCell, wave, wave, wave, way, side, tiles);
        auto holder = engine::GameObject::Create("OpponentManagers");
        enemyMonsters = holder->AddComponent<EnemyMonsterManager>();
        enemyAnimals = holder->AddComponent<EnemyAnimalManager>();
        auto figure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
        figure->transform().localPosition = Cell(shamanCell);
        enemyShaman = figure->AddComponent<EnemyShamanController>();
        mOpponent = {holder, figure};
    }
    // The loaded settings row itself, for values no table can hold; the sample comes back after the test.
    GameSettingProto& MutableSettings() {
        mTablesChanged = true;
        return const_cast<GameSettingProto&>(DataManager::GameSettings());
    }
    PVPBattleInfo& Record() { return *std::dynamic_pointer_cast<PVPBattleInfo>(game->NextBattleInfo); }

    // An opponent animal of the opponent's card on a cell, once its arrival is over.
    PVPEnemyAnimalController* OpponentSummon(int id, engine::Vector3 at) {
        const CardData& card = Record().EnemyUserData.HasCard.at(id);
        std::size_t before = enemyAnimals->AnimalCount();
        enemyAnimals->StartCoroutine(enemyAnimals->CoWaitLoadAnimal(card, at));
        for (int i = 0; i < 60 && enemyAnimals->AnimalCount() == before; ++i) eng.Step();
        return enemyAnimals->AnimalCount() > before ? enemyAnimals->AliveSummonAt(enemyAnimals->AnimalCount() - 1) : nullptr;
    }
    // A monster of the opponent's path (a versus monster row) on a cell.
    MonsterController* OpponentSpawn(int id, engine::Vector3 at, int level = 1, MonsterType type = MonsterType::Monster) {
        int before = enemyMonsters->AliveCount();
        enemyMonsters->CreateOrGetMonster(*DataManager::PVP_Monsters().Find(id), level, at, type, 1);
        for (int i = 0; i < 5 && enemyMonsters->AliveCount() == before; ++i) eng.Step();
        return enemyMonsters->AliveCount() > before
                   ? enemyMonsters->AliveAt(static_cast<std::size_t>(enemyMonsters->AliveCount() - 1))
                   : nullptr;
    }

    EnemyMonsterManager* enemyMonsters = nullptr;
    EnemyAnimalManager* enemyAnimals = nullptr;
    EnemyShamanController* enemyShaman = nullptr;

private:
    std::vector<engine::GameObjectPtr> mOpponent;
    bool mTablesChanged = false;
};
