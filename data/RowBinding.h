// Declarative row binding: a row type names its columns once (column key -> member) and
// the binder fills rows from table lines through that list.
//
//   BRACKMOOR_COLUMN(MonsterProto, MaxHP, "max_hp")
#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/CellValue.h"

template <auto Member>
struct MemberTraits;
template <typename C, typename T, T C::*Member>
struct MemberTraits<Member> {
    using Class = C;
    using Type = T;
};

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {};

template <typename Row>
struct ColumnBinding {
    std::string_view key;       // column name in the table
    std::string_view field;     // member name, for messages
    std::string_view typeName;  // the member's type name, for messages
    bool isList = false;
    // Fills the member from a non-empty cell; false with the failure text otherwise.
    bool (*convert)(Row& row, std::string_view cell, std::string& failure) = nullptr;
    // Gives the member its default value (an empty scalar cell).
    void (*reset)(Row& row) = nullptr;
};

template <auto Member>
bool ConvertMember(typename MemberTraits<Member>::Class& row, std::string_view cell, std::string& failure) {
    return CellValue::Converter<typename MemberTraits<Member>::Type>::Convert(cell, row.*Member, failure);
}

template <auto Member>
void ResetMember(typename MemberTraits<Member>::Class& row) {
    row.*Member = typename MemberTraits<Member>::Type{};
}

template <auto Member>
constexpr ColumnBinding<typename MemberTraits<Member>::Class> MakeColumn(std::string_view key,
                                                                          std::string_view field) {
    using Type = typename MemberTraits<Member>::Type;
    return {key, field, CellValue::Converter<Type>::Name, IsList<Type>::value, &ConvertMember<Member>,
            &ResetMember<Member>};
}

#define BRACKMOOR_COLUMN(Row, member, key) MakeColumn<&Row::member>(key, #member)

struct BindError {
    int column = -1;       // index into the binding's columns
    std::string field;     // member being filled
    std::string message;   // the failure's own text
    bool cellLogged = false;
};

// The columns of one row type: scalar columns first, then list columns, each in the
// order they were declared.
template <typename Row>
class RowBinding {
public:
    RowBinding(std::string_view typeName, std::initializer_list<ColumnBinding<Row>> columns)
        : mTypeName(typeName), mColumns(columns) {
        std::stable_partition(mColumns.begin(), mColumns.end(), [](const auto& c) { return !c.isList; });
    }
    std::string_view TypeName() const { return mTypeName; }
    const std::vector<ColumnBinding<Row>>& Columns() const { return mColumns; }

    // The header position of every bound column (-1 when the table lacks it).
    template <typename FindColumn>
    std::vector<int> Resolve(FindColumn&& find) const {
        std::vector<int> indexes;
        indexes.reserve(mColumns.size());
        for (const auto& c : mColumns) indexes.push_back(find(c.key));
        return indexes;
    }

    // Fills one row from its cells (cells[index] for the resolved index of each column).
    template <typename Derived>
    bool Bind(Derived& row, const std::vector<int>& indexes, const std::string_view* cells, BindError& error,
              std::string_view typeName = {}) const {
        Row& base = row;
        if (typeName.empty()) typeName = mTypeName;
        for (std::size_t i = 0; i < mColumns.size(); ++i) {
            const ColumnBinding<Row>& c = mColumns[i];
            int index = indexes[i];
            if (index < 0) {
                error.message = c.isList ? "The given key '" + std::string(c.key) + "' was not present in the dictionary."
                                         : "DataAttribute found but missing key in actual .csv data - " +
                                               std::string(c.typeName) + " : " + std::string(c.key);
                return Fail(i, error, typeName, false);
            }
            std::string_view cell = cells[index];
            if (cell.empty() && !c.isList) {
                c.reset(base);
                continue;
            }
            if (!c.convert(base, cell, error.message)) return Fail(i, error, typeName, c.isList, cell);
        }
        return true;
    }

private:
    bool Fail(std::size_t column, BindError& error, std::string_view typeName, bool logCell,
              std::string_view cell = {}) const;

    std::string_view mTypeName;
    std::vector<ColumnBinding<Row>> mColumns;
};

void LogBindFailure(std::string_view typeName, const BindError& error, bool logCell, std::string_view cell);

template <typename Row>
bool RowBinding<Row>::Fail(std::size_t column, BindError& error, std::string_view typeName, bool logCell,
                           std::string_view cell) const {
    error.column = static_cast<int>(column);
    error.field = std::string(mColumns[column].field);
    error.cellLogged = logCell;
    LogBindFailure(typeName, error, logCell, cell);
    return false;
}

// Each row type names its binding and the name used in messages.
template <typename Row>
struct RowTraits;

#define BRACKMOOR_ROW_TRAITS(Row, Base)                            \
    template <>                                                    \
    struct RowTraits<Row> {                                        \
        using BaseRow = Base;                                      \
        static constexpr std::string_view Name = #Row;             \
        static const RowBinding<Base>& Binding();                  \
    };
