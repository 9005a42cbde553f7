// Binds a table's text to typed rows through the row type's declared columns.
#pragma once
#include <string>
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

// The header position of every column of the binding, for the reader's header: resolved once per
// thread for each header text and then reused, as a load reads the same headers again.
template <typename Base>
const std::vector<int>& ResolvedColumns(const RowBinding<Base>& binding, const CsvReader& reader) {
    struct Resolved {
        bool known = false;
        std::string header;
        std::vector<int> indexes;
    };
    thread_local Resolved last;
    if (!last.known || last.header != reader.Header()) {
        last.indexes = binding.Resolve([&](std::string_view key) { return reader.ColumnIndex(key); });
        last.header.assign(reader.Header());
        last.known = true;
    }
    return last.indexes;
}

// Rows of every data line, in file order, bound as the text is read: sink(row, line, failure)
// takes each and may fail the table by filling `failure`. The failing outcome carries no asset
// name. A fault of the text itself comes before any row's: a row that fails only stops the
// binding, and the rest of the text is still read for such a fault; when one is found, what the
// sink took is dropped through discard() and no row's warning or failure is logged.
template <typename Row, typename OnCount, typename Sink, typename Discard>
LoadOutcome ForEachRow(std::string_view text, OnCount&& onCount, Sink&& sink, Discard&& discard,
                       std::vector<LoadOutcome>* warnings) {
    CsvReader reader(text);
    const auto& binding = RowTraits<Row>::Binding();
    const std::vector<int>& indexes = ResolvedColumns(binding, reader);
    onCount(reader.RowCountHint());
    // The list cells of every row share blocks as large as the text: one for most tables.
    ListArena lists(text.size());
    std::vector<BindWarning> found;
    std::vector<std::pair<int, BindWarning>> held;  // until the text proves sound
    LoadOutcome failed;
    BindError error;
    bool bindFailed = false;
    while (reader.Next()) {
        if (!failed.ok) continue;
        Row row;  // every member has its default; a value-initialised row would be zeroed first
        if (!binding.BindQuietly(row, indexes, reader.Cells(), error, &found, &lists)) {
            bindFailed = true;
            failed = BindFailure(RowTraits<Row>::Name, reader.Line(), error);
            continue;
        }
        for (BindWarning& warning : found) held.emplace_back(reader.Line(), std::move(warning));
        found.clear();
        sink(std::move(row), reader.Line(), failed);
    }
    CsvError csvError;
    if (!reader.Finished(csvError)) {
        discard();
        failed = CsvFailure(csvError);
        return failed;  // one object returned on every path: it is built in the caller's place
    }
    for (auto& [line, warning] : held) Warn(warnings, line, std::move(warning));
    if (bindFailed) LogBindFailure(RowTraits<Row>::Name, error);
    return failed;
}

template <typename Row>
LoadOutcome ParseCsvToList(std::string_view text, std::vector<Row>& out, std::vector<LoadOutcome>* warnings = nullptr) {
    out.clear();
    return ForEachRow<Row>(
        text, [&](std::size_t count) { out.reserve(count); },
        [&](Row&& row, int, LoadOutcome&) { out.push_back(std::move(row)); },
        [&] { out.clear(); }, warnings);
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
        text,
        [&](std::size_t count) {
            out.Reserve(count);
            if (lines) lines->reserve(count);
        },
        [&](Row&& row, int line, LoadOutcome& failure) {
            int key = keyOf(row);
            if (lines) lines->push_back(line);
            if (!out.Add(key, std::move(row)))
                failure = LoadOutcome::Failure({}, line,
                                               "An item with the same key has already been added. Key: " + std::to_string(key));
        },
        [&] {
            out.Clear();
            if (lines) lines->clear();
        },
        warnings);
}

}  // namespace DataParser
