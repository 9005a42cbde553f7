/*
 * Parses the text of a battle map into a BattleMapData: a name, an optional theme, the cell bounds
 * and the tile layers. ParseBattleMap makes a Reader for one call; it splits the text into lines,
 * Read takes the header lines and hands each layer to ReadLayer, and both advance the same cursor,
 * mNext. The bounds must come before the layers, because they fix the size of each grid. The first
 * mistake ends the parse with a message in `error` and an empty result, so a half-read map never
 * gets out.
 */
#include "battle/BattleMapFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace {
// Names are compared exactly, case included. A file using a layer or theme that is not listed here
// is refused as a whole, so new ones must be added first.
const char* const kLayers[] = {"Way", "CanSideCreateArea", "Point", "EnemyPosition", "EnemyWay", "EnemyPoint",
                               "EnemyCreateArea"};
const char* const kThemes[] = {"Cemetery", "CoolCemetery", "Desert", "SnowDesert", "Jewel", "Volcano"};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToInt(const std::string& word, int& out) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up: "12a" is refused although 12 was read and may already stand
    // in `out`. A minus sign is accepted, a plus sign is not.
    return ec == std::errc() && p == word.data() + word.size();
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }
bool Comment(const std::string& line) {
    auto first = line.find_first_not_of(" \t");
    // Only a ';' that comes first makes a comment. After other words it counts as a word, so "map
    // A ; x" has four words and is refused.
    return first != std::string::npos && line[first] == ';';
}

class Reader {
public:
    Reader(const std::string& text, const std::string& file) : mFile(file) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Files with Windows line ends keep a '\r' after getline, which would make each grid
            // row one character too long.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            mLines.push_back(line);
        }
    }

    std::optional<BattleMapData> Read(std::string& error) {
        BattleMapData map;
        bool haveBounds = false, haveName = false;
        while (mNext < mLines.size()) {
            // The cursor moves on before the line is examined, so mNext is then that line's number
            // counted from 1, which Note prints.
            const std::string& line = mLines[mNext++];
            if (Blank(line) || Comment(line)) continue;
            auto words = Words(line);
            const std::string& key = words[0];
            // A repeated map, theme or bounds line, or one with the wrong number of words, fails
            // its condition and falls through to the "unexpected line" refusal at the end.
            if (key == "map" && words.size() == 2 && !haveName) {
                map.name = words[1];
                haveName = true;
            } else if (key == "theme" && words.size() == 2 && map.theme.empty()) {
                if (!IsKnownMapTheme(words[1])) return Fail(error, "unknown theme '" + words[1] + "'");
                map.theme = words[1];
            } else if (key == "bounds" && words.size() == 5 && !haveBounds) {
                if (!map.layers.empty()) return Fail(error, "bounds must come before the first layer");
                if (!ToInt(words[1], map.minX) || !ToInt(words[2], map.minY) || !ToInt(words[3], map.maxX) ||
                    !ToInt(words[4], map.maxY))
                    return Fail(error, "bounds takes four whole numbers");
                // Both ends belong to the map, so equal values give one column or row. From 0 to
                // 255 is 256 cells and passes; from 0 to 256 is refused.
                if (map.minX > map.maxX || map.minY > map.maxY || map.maxX - map.minX >= kMaxSide ||
                    map.maxY - map.minY >= kMaxSide)
                    return Fail(error, "bounds are empty or too large");
                haveBounds = true;
            } else if (key == "layer" && words.size() == 2) {
                if (!haveBounds) return Fail(error, "a layer before the bounds line");
                if (!IsKnownMapLayer(words[1])) return Fail(error, "unknown layer '" + words[1] + "'");
                if (map.Layer(words[1])) return Fail(error, "layer '" + words[1] + "' appears twice");
                BattleMapLayer layer;
                layer.name = words[1];
                // ReadLayer has already written the error, so it is not replaced here.
                if (!ReadLayer(map, layer, error)) return std::nullopt;
                map.layers.push_back(std::move(layer));
            } else {
                return Fail(error, "unexpected line '" + line + "'");
            }
        }
        // Something missing from the whole file has no line to point at, so these messages carry
        // the file name alone. A missing theme is no error and stays empty.
        if (!haveName) return Fail(error, "no map line", false);
        if (!haveBounds) return Fail(error, "no bounds line", false);
        return map;
    }

private:
    static constexpr int kMaxSide = 256;

    // Fail serves Read, which returns an optional, and Refuse serves ReadLayer, which returns a
    // bool; both write the same message.
    std::nullopt_t Fail(std::string& error, const std::string& why, bool atLine = true) {
        Note(error, why, atLine);
        return std::nullopt;
    }
    bool Refuse(std::string& error, const std::string& why, bool atLine = true) {
        Note(error, why, atLine);
        return false;
    }
    void Note(std::string& error, const std::string& why, bool atLine) {
        error = mFile + (atLine ? ": line " + std::to_string(mNext) : std::string()) + ": " + why;
    }

    // Starts with mNext just past the layer line and, on success, leaves it just past "end", where
    // Read goes on.
    bool ReadLayer(const BattleMapData& map, BattleMapLayer& layer, std::string& error) {
        // The characters hold for this layer only; the next one has to declare its own.
        std::map<char, std::string> kinds;
        const std::size_t start = mNext;  // the layer line's number
        // Tile lines, then the grid rows at once (read verbatim), then "end".
        while (mNext < mLines.size()) {
            const std::string& line = mLines[mNext];
            if (Blank(line)) {
                ++mNext;
                continue;
            }
            // Anything else starts the grid, a comment line included: a ';' may be a declared tile
            // character, so such a line is taken as the first row.
            if (line.rfind("tile ", 0) != 0) break;
            ++mNext;
            auto words = Words(line);
            // The dot is reserved for an empty cell and cannot name a tile.
            if (words.size() != 3 || words[1].size() != 1 || words[1][0] == '.')
                return Refuse(error, "a tile line is 'tile <character> <name>'");
            if (!kinds.emplace(words[1][0], words[2]).second)
                return Refuse(error, "character '" + words[1] + "' is given twice");
        }
        // Both bounds are inclusive, hence the +1: minX -3 and maxX 4 make rows of 8 characters.
        const int width = map.maxX - map.minX + 1, height = map.maxY - map.minY + 1;
        std::vector<std::pair<engine::Vector3Int, std::string>> cells;
        for (int row = 0; row < height; ++row) {
            if (mNext >= mLines.size())
                return Refuse(error, "the file ends inside the grid of layer '" + layer.name + "'");
            const std::string& line = mLines[mNext++];
            // No line is skipped inside the grid; a blank one counts as a row of the wrong length.
            if (static_cast<int>(line.size()) != width)
                return Refuse(error, "row of " + std::to_string(line.size()) + " characters, " +
                                         std::to_string(width) + " expected");
            // The first row is the top of the map: with maxY 5, row 2 holds the cells of y = 3.
            int y = map.maxY - row;
            for (int i = 0; i < width; ++i) {
                char c = line[static_cast<std::size_t>(i)];
                if (c == '.') continue;
                auto kind = kinds.find(c);
                if (kind == kinds.end()) return Refuse(error, std::string("unknown character '") + c + "'");
                cells.push_back({{map.minX + i, y, 0}, kind->second});
            }
        }
        while (mNext < mLines.size() && (Blank(mLines[mNext]) || Comment(mLines[mNext]))) ++mNext;
        const std::string missingEnd = "layer '" + layer.name + "' (line " + std::to_string(start) + ") has no end line";
        if (mNext >= mLines.size()) return Refuse(error, missingEnd + " before the file ends", false);
        // A grid with too many rows is caught here too, as its extra row stands where "end" should
        // be. The cursor moves on first so that the message names that line.
        if (Words(mLines[mNext]) != std::vector<std::string>{"end"}) {
            ++mNext;
            return Refuse(error, missingEnd);
        }
        ++mNext;
        // Rows were read top (y = maxY) first; cells are kept bottom row first, left to right.
        std::stable_sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.first.y < b.first.y; });
        // Filled only after the end line was found, so a refused layer keeps no tiles.
        layer.tiles = std::move(cells);
        return true;
    }

    std::string mFile;
    std::vector<std::string> mLines;
    std::size_t mNext = 0;
};
}  // namespace

const BattleMapLayer* BattleMapData::Layer(const std::string& layerName) const {
    for (auto& layer : layers)
        if (layer.name == layerName) return &layer;
    // The pointer found above leads into `layers` and is good only until that vector changes or
    // the map goes away. Null means the map has no such layer, which Read uses to spot duplicates.
    return nullptr;
}

bool IsKnownMapLayer(const std::string& layerName) {
    return std::any_of(std::begin(kLayers), std::end(kLayers), [&](const char* l) { return layerName == l; });
}

bool IsKnownMapTheme(const std::string& theme) {
    return std::any_of(std::begin(kThemes), std::end(kThemes), [&](const char* t) { return theme == t; });
}

std::optional<BattleMapData> ParseBattleMap(const std::string& text, const std::string& fileName, std::string& error) {
    // `error` is left untouched on success, so go by the returned optional and not by an empty
    // message.
    return Reader(text, fileName).Read(error);
}
