#include "data/ProtoDataParserSpecial.h"

#include <unordered_map>

#include "data/CsvUtility.h"
#include "data/DataParser.h"

namespace ProtoDataParserSpecial {

LoadOutcome ParseGameSettings(std::string_view text, GameSettingProto& settings) {
    std::vector<std::string_view> keys, values;
    std::vector<int> lines;
    std::unordered_map<std::string_view, int> byKey;
    // The lines are views into the text; only the two cells of each are kept.
    CsvTable table;
    CsvError csvError;
    if (!CsvUtility::Parse(text, table, csvError)) return DataParser::CsvFailure(csvError);
    const auto& lineBinding = RowTraits<GameSetting>::Binding();
    const std::vector<int> lineIndexes =
        lineBinding.Resolve([&](std::string_view key) { return table.ColumnIndex(key); });
    const int keyColumn = table.ColumnIndex("Key");
    const int valueColumn = table.ColumnIndex("Value");
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        GameSetting setting;
        BindError error;
        if (!lineBinding.Bind(setting, lineIndexes, table.cells.data() + r * table.columns.size(), error))
            return DataParser::BindFailure("GameSetting", table.lines[r], error);
        std::string_view key = table.Cell(r, static_cast<std::size_t>(keyColumn));
        if (!byKey.emplace(key, static_cast<int>(keys.size())).second)
            return LoadOutcome::Failure({}, table.lines[r],
                                        "An item with the same key has already been added. Key: " + std::string(key));
        keys.push_back(key);
        values.push_back(table.Cell(r, static_cast<std::size_t>(valueColumn)));
        lines.push_back(table.lines[r]);
    }

    const auto& binding = RowTraits<GameSettingProto>::Binding();
    const std::vector<int> indexes = binding.Resolve([&](std::string_view key) {
        auto it = byKey.find(key);
        return it == byKey.end() ? -1 : it->second;
    });
    GameSettingProto bound;
    BindError error;
    if (!binding.Bind(bound, indexes, values.data(), error)) {
        int index = indexes[static_cast<std::size_t>(error.column)];
        return DataParser::BindFailure("GameSettingProto", index < 0 ? 0 : lines[static_cast<std::size_t>(index)],
                                       error);
    }
    // The growth rates are read at every tier of the tier list.
    for (auto [list, name] : {std::pair{&bound.UpgradeHPValue, "UpgradeHPValue"},
                              std::pair{&bound.UpgradeAttackValue, "UpgradeAttackValue"}}) {
        if (list->size() < bound.UpgradeConditionLevel.size())
            return LoadOutcome::Failure({}, lines[static_cast<std::size_t>(byKey.at(name))],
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
