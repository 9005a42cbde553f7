// Binds a table's text to typed rows through the row type's declared columns.
#pragma once
#include <string_view>
#include <vector>

#include "data/CsvUtility.h"
#include "data/LoadOutcome.h"
#include "data/OrderedMap.h"
#include "data/RowColumns.h"

namespace DataParser {

LoadOutcome BindFailure(std::string_view typeName, int line, const BindError& error);
LoadOutcome CsvFailure(const CsvError& error);

// An enumeration cell no member has, at its line and column (no asset name); logged as a
// warning when no list is given to collect it.
void Warn(std::vector<LoadOutcome>* warnings, int line, BindWarning warning);

// Rows of every data line, in file order. The failing outcome carries no asset name.
template <typename Row, typename OnCount, typename Sink>
LoadOutcome ForEachRow(std::string_view text, OnCount&& onCount, Sink&& sink, std::vector<LoadOutcome>* warnings) {
    CsvTable table;
    CsvError csvError;
    if (!CsvUtility::Parse(text, table, csvError)) return CsvFailure(csvError);
    const auto& binding = RowTraits<Row>::Binding();
    const std::vector<int> indexes = binding.Resolve([&](std::string_view key) { return table.ColumnIndex(key); });
    const std::size_t columns = table.columns.size();
    onCount(table.RowCount());
    std::vector<BindWarning> found;
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        Row row{};
        BindError error;
        if (!binding.Bind(row, indexes, table.cells.data() + r * columns, error, RowTraits<Row>::Name, &found))
            return BindFailure(RowTraits<Row>::Name, table.lines[r], error);
        for (BindWarning& warning : found) Warn(warnings, table.lines[r], std::move(warning));
        found.clear();
        LoadOutcome added = sink(std::move(row), table.lines[r]);
        if (!added.ok) return added;
    }
    return LoadOutcome::Success();
}

template <typename Row>
LoadOutcome ParseCsvToList(std::string_view text, std::vector<Row>& out, std::vector<LoadOutcome>* warnings = nullptr) {
    out.clear();
    return ForEachRow<Row>(
        text, [&](std::size_t count) { out.reserve(count); },
        [&](Row&& row, int) {
            out.push_back(std::move(row));
            return LoadOutcome::Success();
        },
        warnings);
}

// Rows keyed by keyOf(row); a key seen twice fails the table.
// `lines`, when given, receives the text line of each row; `warnings` the enumeration cells no
// member has.
template <typename Row, typename KeyOf>
LoadOutcome ParseCsvToDictionary(std::string_view text, KeyOf&& keyOf, OrderedMap<int, Row>& out,
                                 std::vector<int>* lines = nullptr, std::vector<LoadOutcome>* warnings = nullptr) {
    out.Clear();
    if (lines) lines->clear();
    return ForEachRow<Row>(
        text, [&](std::size_t count) { out.Reserve(count); },
        [&](Row&& row, int line) {
            int key = keyOf(row);
            if (lines) lines->push_back(line);
            if (!out.Add(key, std::move(row)))
                return LoadOutcome::Failure({}, line,
                                            "An item with the same key has already been added. Key: " + std::to_string(key));
            return LoadOutcome::Success();
        },
        warnings);
}

}  // namespace DataParser
