#include "data/ProtoDataParserSpecial.h"

#include <algorithm>
#include <utility>

#include "data/CsvUtility.h"
#include "data/DataParser.h"

namespace ProtoDataParserSpecial {

LoadOutcome ParseGameSettings(std::string_view text, GameSettingProto& settings) {
    // The lines are views into the text; only the two cells of each are kept.
    CsvTable table;
    CsvError csvError;
    if (!CsvUtility::Parse(text, table, csvError)) return DataParser::CsvFailure(csvError);
    const auto& lineBinding = RowTraits<GameSetting>::Binding();
    const std::vector<int> lineIndexes =
        lineBinding.Resolve([&](std::string_view key) { return table.ColumnIndex(key); });
    const int keyColumn = table.ColumnIndex("Key");
    const int valueColumn = table.ColumnIndex("Value");
    const std::size_t rows = table.RowCount();

    // Each key with its line's position, sorted by key (then position): a key is found by a
    // binary search, and the first line that repeats a key is the least second of a run.
    std::vector<std::pair<std::string_view, int>> byKey;
    if (keyColumn >= 0) {
        byKey.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r)
            byKey.emplace_back(table.Cell(r, static_cast<std::size_t>(keyColumn)), static_cast<int>(r));
        std::sort(byKey.begin(), byKey.end());
    }
    std::size_t firstRepeat = rows;
    for (std::size_t i = 1; i < byKey.size(); ++i)
        if (byKey[i].first == byKey[i - 1].first) firstRepeat = std::min(firstRepeat, static_cast<std::size_t>(byKey[i].second));

    std::vector<std::string_view> values;
    values.reserve(rows);
    GameSetting setting;  // one for every line: its texts keep their room
    BindError error;
    for (std::size_t r = 0; r < rows; ++r) {
        if (!lineBinding.Bind(setting, lineIndexes, table.cells.data() + r * table.columns.size(), error))
            return DataParser::BindFailure("GameSetting", table.lines[r], error);
        if (r == firstRepeat) {
            const std::string_view key = table.Cell(r, static_cast<std::size_t>(keyColumn));
            return LoadOutcome::Failure({}, table.lines[r],
                                        "An item with the same key has already been added. Key: " + std::string(key));
        }
        values.push_back(table.Cell(r, static_cast<std::size_t>(valueColumn)));
    }
    auto positionOf = [&](std::string_view key) {
        auto it = std::lower_bound(byKey.begin(), byKey.end(), std::pair<std::string_view, int>(key, -1));
        return it != byKey.end() && it->first == key ? it->second : -1;
    };

    const auto& binding = RowTraits<GameSettingProto>::Binding();
    const std::vector<int> indexes = binding.Resolve(positionOf);
    GameSettingProto bound;
    if (!binding.Bind(bound, indexes, values.data(), error)) {
        int index = indexes[static_cast<std::size_t>(error.column)];
        return DataParser::BindFailure("GameSettingProto", index < 0 ? 0 : table.lines[static_cast<std::size_t>(index)],
                                       error);
    }
    // The growth rates are read at every tier of the tier list.
    for (auto [list, name] : {std::pair{&bound.UpgradeHPValue, "UpgradeHPValue"},
                              std::pair{&bound.UpgradeAttackValue, "UpgradeAttackValue"}}) {
        if (list->size() < bound.UpgradeConditionLevel.size())
            return LoadOutcome::Failure({}, table.lines[static_cast<std::size_t>(positionOf(name))],
                                        std::string(name) + " has fewer entries than UpgradeConditionLevel");
    }
    settings = std::move(bound);
    return LoadOutcome::Success();
}

std::vector<std::string> ParseBadWords(std::string_view text) {
    std::vector<std::string> words;
    CsvUtility::ForEachLine(text, [&](std::string_view piece, int) {
        if (!piece.empty()) words.emplace_back(piece);
    });
    return words;
}

LoadOutcome CheckBadWords(std::string_view text) {
    LoadOutcome outcome;
    CsvUtility::ForEachLine(text, [&](std::string_view piece, int line) {
        std::string failure;
        if (outcome.ok && !CellValue::CheckText(piece, failure)) outcome = LoadOutcome::Failure({}, line, failure);
    });
    return outcome;
}

}  // namespace ProtoDataParserSpecial
