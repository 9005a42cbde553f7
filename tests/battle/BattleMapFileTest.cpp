/*
 * Checks the parser that turns the text of a battle map into named layers of tiles. A text gives
 * the map's name and bounds, then layers, each with tile lines that bind a character to a tile
 * name and a grid drawn in those characters. ParseBattleMap returns the map, or nothing together
 * with one message. Bounds must come before the first layer, because they fix how many rows a grid
 * has and how long each is.
 */
#include "battle/BattleMapFile.h"

#include <gtest/gtest.h>

namespace {
// Bounds include both ends, so -1 to 1 makes three cells each way. A dot is an empty cell.
const char* kTiny = R"(; a 3 x 3 board
map Tiny
theme Desert
bounds -1 -1 1 1

layer Way
tile # Way
.#.
##.
.#.
end

layer Point
tile 1 Wave_1
tile L SummonLeft
.1.
...
.L.
end
)";
}  // namespace

TEST(BattleMapFile, ReadsLayersBottomRowFirstLeftToRight) {
    std::string error;
    auto map = ParseBattleMap(kTiny, "Tiny.txt", error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->name, "Tiny");
    EXPECT_EQ(map->theme, "Desert");
    EXPECT_EQ(map->minX, -1);
    EXPECT_EQ(map->maxY, 1);
    const BattleMapLayer* way = map->Layer("Way");
    ASSERT_TRUE(way);
    std::vector<engine::Vector3Int> cells;
    for (auto& [cell, tile] : way->tiles) cells.push_back(cell);
    // The grid is drawn with the top row first, so its last line is y = -1 and leads the list. The
    // middle row "##." then gives (-1, 0) and (0, 0), and the top row gives (0, 1).
    EXPECT_EQ(cells, (std::vector<engine::Vector3Int>{{0, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 1, 0}}));
    const BattleMapLayer* point = map->Layer("Point");
    ASSERT_EQ(point->tiles.size(), 2u);
    EXPECT_EQ(point->tiles[0], (std::pair<engine::Vector3Int, std::string>{{0, -1, 0}, "SummonLeft"}));
    EXPECT_EQ(point->tiles[1].second, "Wave_1");
    // A known layer that the text leaves out is null, not an empty layer.
    EXPECT_EQ(map->Layer("EnemyWay"), nullptr);
}

// Every malformed file is refused whole, with one message naming the file and the line.
TEST(BattleMapFile, RefusesMalformedFilesNamingFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const std::string head = "map M\nbounds 0 0 1 1\n";
    const Case cases[] = {
        {"short row", head + "layer Way\ntile # Way\n##\n#\nend\n", "M.txt: line 6: row of 1 characters, 2 expected"},
        {"long row", head + "layer Way\ntile # Way\n###\n##\nend\n", "M.txt: line 5: row of 3 characters, 2 expected"},
        {"unknown character", head + "layer Way\ntile # Way\n#x\n##\nend\n", "M.txt: line 5: unknown character 'x'"},
        {"missing end", head + "layer Way\ntile # Way\n##\n##\nlayer Point\n",
         "M.txt: line 7: layer 'Way' (line 3) has no end line"},
        {"end missing at the end", head + "layer Way\ntile # Way\n##\n##\n",
         "M.txt: layer 'Way' (line 3) has no end line before the file ends"},
        {"grid cut short", head + "layer Way\ntile # Way\n##\n", "M.txt: line 5: the file ends inside the grid of layer 'Way'"},
        {"no bounds", "map M\nlayer Way\n", "M.txt: line 2: a layer before the bounds line"},
        {"no bounds at all", "map M\n", "M.txt: no bounds line"},
        {"no map line", "bounds 0 0 1 1\n", "M.txt: no map line"},
        {"bad bounds", "map M\nbounds 0 0 x 1\n", "M.txt: line 2: bounds takes four whole numbers"},
        {"empty bounds", "map M\nbounds 2 0 1 1\n", "M.txt: line 2: bounds are empty or too large"},
        {"unknown layer", head + "layer Lava\n", "M.txt: line 3: unknown layer 'Lava'"},
        {"layer twice", head + "layer Way\ntile # Way\n##\n##\nend\nlayer Way\n", "M.txt: line 8: layer 'Way' appears twice"},
        {"bad tile line", head + "layer Way\ntile ## Way\n", "M.txt: line 4: a tile line is 'tile <character> <name>'"},
        {"dot as a tile", head + "layer Way\ntile . Way\n", "M.txt: line 4: a tile line is 'tile <character> <name>'"},
        {"unknown theme", "map M\ntheme Moon\n", "M.txt: line 2: unknown theme 'Moon'"},
        {"stray line", head + "walls 3\n", "M.txt: line 3: unexpected line 'walls 3'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseBattleMap(c.text, "M.txt", error)) << c.what;
        // The whole message is compared, so a change in wording or in line counting fails here.
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(BattleMapFile, GridRowsAreReadVerbatimAndCarriageReturnsAreDropped) {
    // Rows may start with the comment and marker characters.
    std::string text = "map M\r\nbounds 0 0 1 1\r\nlayer Way\r\ntile ; Way\r\ntile # Way\r\n;#\r\n#.\r\nend\r\n";
    std::string error;
    auto map = ParseBattleMap(text, "M.txt", error);
    ASSERT_TRUE(map) << error;
    // The rows ";#" and "#." hold three tiles. Reading the first as a comment would lose a row,
    // and keeping the carriage returns would make both rows too long.
    EXPECT_EQ(map->Layer("Way")->tiles.size(), 3u);
}
