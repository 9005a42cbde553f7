// Declarative row binding: a row type names its columns once (column key -> member) and
// the binder fills rows from table lines through that list. A number column whose meaning has a
// range declares it, and a value outside fails the row:
//
//   BRACKMOOR_COLUMN(MonsterProto, MaxHP, "max_hp").AtLeast(0)
//   BRACKMOOR_COLUMN(ChestProto, LegendCardPercent, "legend_percent").Between(0, 100)
//
// An enumeration cell keeps an integer no member has; the binder reports it as a warning.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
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
template <typename T>
struct IsList<ListCell<T>> : std::true_type {};

// A member the binder may read without a call: an int, a float, a table's list of ints, or an
// enumeration held as an int whose value is one of its members below 64.
enum PlainKind : unsigned char { kNotPlain, kPlainInt, kPlainFloat, kPlainIntList, kPlainEnum };

template <typename T>
struct IsNumber : std::bool_constant<std::is_same_v<T, int> || std::is_same_v<T, float>> {};
template <typename T>
struct IsNumber<std::vector<T>> : IsNumber<T> {};
template <typename T>
struct IsNumber<ListCell<T>> : IsNumber<T> {};

// "12", "0.5": a range bound or a value as a message shows it.
std::string NumberText(double value);
// The failure text of a value outside [least, greatest]; empty when it is inside. Built only for
// a value that fails: formatting a number costs more than reading one.
std::string RangeFailure(double value, double least, double greatest);
inline bool InRange(double value, double least, double greatest) { return !(value < least) && !(value > greatest); }

// How a number cell fared in one go: read and in range, not read, or read but out of range.
enum class CellFit { Ok, Unread, OutOfRange };

template <typename Row>
struct ColumnBinding {
    std::string_view key;       // column name in the table
    std::string_view field;     // member name, for messages
    std::string_view typeName;  // the member's type name, for messages
    bool isList = false;
    // Fills the member from a non-empty cell; false with the failure text otherwise. A list cell
    // keeps its values in `lists` when one is given.
    bool (*convert)(Row& row, std::string_view cell, ListArena* lists, std::string& failure) = nullptr;
    // Gives the member its default value (an empty scalar cell).
    void (*reset)(Row& row) = nullptr;
    // Number columns: false with the failure text when the value (or an entry of a list) is
    // outside [least, greatest].
    bool (*checkRange)(const Row& row, double least, double greatest, std::string& failure) = nullptr;
    double least = -std::numeric_limits<double>::infinity();
    double greatest = std::numeric_limits<double>::infinity();
    bool ranged = false;  // AtLeast or Between was given
    // Enumeration columns: true with the warning text when the value is no member.
    bool (*unknownMember)(const Row& row, std::string& warning) = nullptr;
    // Number columns: convert and checkRange in one call, for a column whose convert is still
    // `ownConvert` (one read its own way, as a date is, takes the two calls).
    CellFit (*convertInRange)(Row& row, std::string_view cell, ListArena* lists, double least, double greatest,
                              std::string& failure) = nullptr;
    bool (*ownConvert)(Row& row, std::string_view cell, ListArena* lists, std::string& failure) = nullptr;
    // Where a plain member (PlainKind) lies in the row, for the binder's quick path.
    std::ptrdiff_t (*offsetOf)(const Row& row) = nullptr;
    unsigned char plainKind = 0;  // PlainKind
    // Appends the member's value as text (numbers exactly, list entries between '/'): two loads
    // that read the same show the same.
    void (*show)(const Row& row, std::string& out) = nullptr;

    constexpr ColumnBinding AtLeast(double value) const {
        ColumnBinding c = *this;
        c.least = value;
        c.ranged = true;
        return c;
    }
    constexpr ColumnBinding Between(double low, double high) const {
        ColumnBinding c = *this;
        c.least = low;
        c.greatest = high;
        c.ranged = true;
        return c;
    }
    bool HasRange() const { return checkRange && ranged; }
};

// Cells whose values a table's arena keeps.
template <typename T>
struct IsListCell : std::false_type {};
template <typename T>
struct IsListCell<ListCell<T>> : std::true_type {};
template <>
struct IsListCell<TextCell> : std::true_type {};

template <auto Member>
bool ConvertMember(typename MemberTraits<Member>::Class& row, std::string_view cell, ListArena* lists,
                   std::string& failure) {
    using Type = typename MemberTraits<Member>::Type;
    if constexpr (IsListCell<Type>::value) {
        if (lists) return CellValue::Converter<Type>::Convert(cell, row.*Member, *lists, failure);
    }
    return CellValue::Converter<Type>::Convert(cell, row.*Member, failure);
}

template <auto Member>
void ResetMember(typename MemberTraits<Member>::Class& row) {
    row.*Member = typename MemberTraits<Member>::Type{};
}

template <auto Member>
bool MemberInRange(const typename MemberTraits<Member>::Class& row, double least, double greatest,
                   std::string& failure) {
    const auto& value = row.*Member;
    if constexpr (IsList<std::decay_t<decltype(value)>>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const double entry = static_cast<double>(value[i]);
            if (InRange(entry, least, greatest)) continue;
            failure = "Entry " + std::to_string(i + 1) + ": " + RangeFailure(entry, least, greatest);
            return false;
        }
        return true;
    } else {
        if (InRange(static_cast<double>(value), least, greatest)) return true;
        failure = RangeFailure(static_cast<double>(value), least, greatest);
        return false;
    }
}

template <auto Member>
CellFit ConvertMemberInRange(typename MemberTraits<Member>::Class& row, std::string_view cell, ListArena* lists,
                             double least, double greatest, std::string& failure) {
    if (!ConvertMember<Member>(row, cell, lists, failure)) return CellFit::Unread;
    return MemberInRange<Member>(row, least, greatest, failure) ? CellFit::Ok : CellFit::OutOfRange;
}

template <auto Member>
bool MemberUnknown(const typename MemberTraits<Member>::Class& row, std::string& warning) {
    using E = typename MemberTraits<Member>::Type;
    if (engine::EnumIsDefined(row.*Member)) return false;
    warning = "Value " + std::to_string(static_cast<long long>(engine::ToInt(row.*Member))) + " is not a member of " +
              std::string(CellValue::Converter<E>::Name) + "; kept as it is.";
    return true;
}

// A value as ColumnBinding::show writes it.
void AppendValue(std::string& out, int value);
void AppendValue(std::string& out, float value);
void AppendValue(std::string& out, std::string_view value);
template <typename T>
void AppendValue(std::string& out, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        AppendValue(out, static_cast<int>(engine::ToInt(value)));
    } else if constexpr (IsList<T>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += '/';
            AppendValue(out, value[i]);
        }
    } else {
        AppendValue(out, std::string_view(value));
    }
}

template <auto Member>
std::ptrdiff_t MemberOffset(const typename MemberTraits<Member>::Class& row) {
    return reinterpret_cast<const char*>(&(row.*Member)) - reinterpret_cast<const char*>(&row);
}

template <auto Member>
void ShowMember(const typename MemberTraits<Member>::Class& row, std::string& out) {
    AppendValue(out, row.*Member);
}

template <auto Member>
constexpr ColumnBinding<typename MemberTraits<Member>::Class> MakeColumn(std::string_view key,
                                                                          std::string_view field) {
    using Type = typename MemberTraits<Member>::Type;
    ColumnBinding<typename MemberTraits<Member>::Class> c{key, field, CellValue::Converter<Type>::Name,
                                                          IsList<Type>::value, &ConvertMember<Member>,
                                                          &ResetMember<Member>};
    c.ownConvert = c.convert;
    c.show = &ShowMember<Member>;
    if constexpr (std::is_same_v<Type, int>) c.plainKind = kPlainInt;
    if constexpr (std::is_same_v<Type, float>) c.plainKind = kPlainFloat;
    if constexpr (std::is_same_v<Type, ListCell<int>>) c.plainKind = kPlainIntList;
    if constexpr (std::is_enum_v<Type>) {
        if constexpr (std::is_same_v<std::underlying_type_t<Type>, int>) c.plainKind = kPlainEnum;
    }
    if constexpr (std::is_same_v<Type, int> || std::is_same_v<Type, float> || std::is_same_v<Type, ListCell<int>> ||
                  std::is_enum_v<Type>)
        c.offsetOf = &MemberOffset<Member>;
    if constexpr (IsNumber<Type>::value) {
        c.checkRange = &MemberInRange<Member>;
        c.convertInRange = &ConvertMemberInRange<Member>;
    }
    if constexpr (engine::ReflectedEnum<Type>) c.unknownMember = &MemberUnknown<Member>;
    return c;
}

#define BRACKMOOR_COLUMN(Row, member, key) MakeColumn<&Row::member>(key, #member)

struct BindError {
    int column = -1;       // index into the binding's columns
    std::string field;     // member being filled
    std::string key;       // its column name
    std::string message;   // the failure's own text
    bool cellLogged = false;
    std::string_view cell;  // the cell logged with the failure (a view into the table's text)
};

// A cell that bound but is worth a word: an enumeration value no member has.
struct BindWarning {
    std::string key;      // the column name
    std::string message;
};

// "Got error from proto class : <type>, field : <field>" and the failure's text, after the
// cell itself where the failure names it.
void LogBindFailure(std::string_view typeName, const BindError& error);

// The columns of one row type: scalar columns first, then list columns, each in the
// order they were declared.
template <typename Row>
class RowBinding {
public:
    RowBinding(std::string_view typeName, std::initializer_list<ColumnBinding<Row>> columns)
        : mTypeName(typeName), mColumns(columns) {
        std::stable_partition(mColumns.begin(), mColumns.end(), [](const auto& c) { return !c.isList; });
        const Row probe{};
        for (const auto& c : mColumns) {
            mInOneCall.push_back(c.HasRange() && c.convertInRange && c.convert == c.ownConvert);
            // A plain number read its own way (a custom convert) keeps its call.
            const bool plain = c.plainKind != kNotPlain && c.offsetOf && c.convert == c.ownConvert;
            Plain step{plain ? c.plainKind : static_cast<unsigned char>(kNotPlain), c.HasRange(),
                       plain ? c.offsetOf(probe) : 0, 0};
            if (step.kind == kPlainEnum) {
                // The members below 64, found by asking the column about each value.
                Row values{};
                std::string warning;
                for (int v = 0; v < 64; ++v) {
                    std::memcpy(reinterpret_cast<char*>(&values) + step.offset, &v, sizeof v);
                    if (c.unknownMember && !c.unknownMember(values, warning)) step.members |= std::uint64_t{1} << v;
                }
            }
            mPlain.push_back(step);
        }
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
    // `warnings`, when given, receives a warning per enumeration cell no member has; `lists`, when
    // given, keeps the values of list cells (else each list has a block of its own). A failure is
    // logged.
    template <typename Derived>
    bool Bind(Derived& row, const std::vector<int>& indexes, const std::string_view* cells, BindError& error,
              std::string_view typeName = {}, std::vector<BindWarning>* warnings = nullptr,
              ListArena* lists = nullptr) const {
        if (BindQuietly(row, indexes, cells, error, warnings, lists)) return true;
        LogBindFailure(typeName.empty() ? mTypeName : typeName, error);
        return false;
    }

    // Bind without the log: the caller logs the failure (LogBindFailure) when it reports it.
    template <typename Derived>
    bool BindQuietly(Derived& row, const std::vector<int>& indexes, const std::string_view* cells, BindError& error,
                     std::vector<BindWarning>* warnings = nullptr, ListArena* lists = nullptr) const {
        Row& base = row;
        std::string unknown;
        const std::size_t count = mColumns.size();
        const ColumnBinding<Row>* const columns = mColumns.data();
        const int* const at = indexes.data();
        const unsigned char* const inOneCall = mInOneCall.data();
        const Plain* const plains = mPlain.data();
        for (std::size_t i = 0; i < count; ++i) {
            const ColumnBinding<Row>& c = columns[i];
            const int index = at[i];
            if (index < 0) {
                error.message = c.isList ? "The given key '" + std::string(c.key) + "' was not present in the dictionary."
                                         : "DataAttribute found but missing key in actual .csv data - " +
                                               std::string(c.typeName) + " : " + std::string(c.key);
                return Fail(i, error, false);
            }
            std::string_view cell = cells[index];
            // The common number cell: one to nine digits, or a short decimal, in range. Anything
            // else (empty, signed, spaced, out of range) takes the full reading below.
            const Plain& plain = plains[i];
            char* const member = reinterpret_cast<char*>(&base) + plain.offset;
            if (plain.kind == kPlainInt) {
                int value;
                if (CellValue::ParsePlainInt(cell, value) && (!plain.ranged || InRange(value, c.least, c.greatest))) {
                    std::memcpy(member, &value, sizeof value);
                    continue;
                }
            } else if (plain.kind == kPlainFloat) {
                float value;
                if (CellValue::ParsePlainSingle(cell, value) && (!plain.ranged || InRange(value, c.least, c.greatest))) {
                    std::memcpy(member, &value, sizeof value);
                    continue;
                }
            } else if (plain.kind == kPlainEnum) {
                int value;
                if (CellValue::ParsePlainInt(cell, value) && value < 64 && (plain.members >> value & 1)) {
                    std::memcpy(member, &value, sizeof value);  // the enumeration is held as an int
                    continue;
                }
            } else if (plain.kind == kPlainIntList && lists) {
                int* const out = lists->Room<int>(CellValue::ListRoom(cell));
                std::size_t read = 0;
                if (CellValue::ReadPlainIntList(cell, out, read) &&
                    (!plain.ranged || std::all_of(out, out + read, [&](int v) { return InRange(v, c.least, c.greatest); }))) {
                    *reinterpret_cast<ListCell<int>*>(member) = lists->Keep(out, read);
                    continue;
                }
            }
            bool checked = false;
            if (cell.empty() && !c.isList) {
                c.reset(base);
            } else if (inOneCall[i]) {
                const CellFit fit = c.convertInRange(base, cell, lists, c.least, c.greatest, error.message);
                if (fit != CellFit::Ok) return Fail(i, error, fit == CellFit::Unread && c.isList, cell);
                checked = true;
            } else if (!c.convert(base, cell, lists, error.message)) {
                return Fail(i, error, c.isList, cell);
            }
            if (!checked && c.HasRange() && !c.checkRange(base, c.least, c.greatest, error.message))
                return Fail(i, error, false);
            if (warnings && c.unknownMember && c.unknownMember(base, unknown)) {
                warnings->push_back({std::string(c.key), std::move(unknown)});
                unknown.clear();
            }
        }
        return true;
    }

private:
    bool Fail(std::size_t column, BindError& error, bool logCell, std::string_view cell = {}) const;

    std::string_view mTypeName;
    std::vector<ColumnBinding<Row>> mColumns;
    std::vector<unsigned char> mInOneCall;  // per column: convertInRange stands for convert and checkRange
    struct Plain {
        unsigned char kind;  // PlainKind
        bool ranged;
        std::ptrdiff_t offset;  // of the member in the row
        std::uint64_t members;  // enumerations: bit v is set when v is a member
    };
    std::vector<Plain> mPlain;  // per column
};

template <typename Row>
bool RowBinding<Row>::Fail(std::size_t column, BindError& error, bool logCell, std::string_view cell) const {
    error.column = static_cast<int>(column);
    error.field = std::string(mColumns[column].field);
    error.key = std::string(mColumns[column].key);
    error.cellLogged = logCell;
    error.cell = logCell ? cell : std::string_view();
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
