#include "data/ProtoDataParserSpecial.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "data/CsvUtility.h"
#include "data/DataParser.h"

namespace ProtoDataParserSpecial {

namespace {

// The keys of the settings lines seen so far, in an open-addressing set of at most half-full
// slots: a key repeated by a later line is found without sorting or comparing every pair.
class KeySet {
public:
    explicit KeySet(std::size_t keys) {
        std::size_t slots = kInlineSlots;
        while (slots < 2 * keys) slots *= 2;
        if (slots > kInlineSlots) mStore.resize(slots);
        mSlots = slots > kInlineSlots ? mStore.data() : mInline;
        mMask = slots - 1;
        std::fill_n(mSlots, slots, Slot{});
    }
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    // Adds the key and its line's position; false when a line had it already.
    bool Add(std::string_view key, int position) {
        for (std::size_t i = Home(key);; i = (i + 1) & mMask) {
            Slot& slot = mSlots[i];
            if (slot.position < 0) {
                slot = {key, position};
                return true;
            }
            if (slot.key == key) return false;
        }
    }
    // The position of the line of that key, or -1.
    int Find(std::string_view key) const {
        for (std::size_t i = Home(key);; i = (i + 1) & mMask) {
            const Slot& slot = mSlots[i];
            if (slot.position < 0) return -1;
            if (slot.key == key) return slot.position;
        }
    }

private:
    struct Slot {
        std::string_view key;
        int position = -1;
    };
    static constexpr std::size_t kInlineSlots = 256;
    std::size_t Home(std::string_view key) const {
        return static_cast<std::size_t>(CsvUtility::NameHash(key)) & mMask;
    }

    Slot mInline[kInlineSlots];
    std::vector<Slot> mStore;
    Slot* mSlots;
    std::size_t mMask;
};

}  // namespace

LoadOutcome ParseGameSettings(std::string_view text, GameSettingProto& settings) {
    // The lines are read once, as views into the text; a fault of the text itself comes before
    // any line's, so the first failing line is held until the whole text proves sound.
    CsvReader reader(text);
    const auto& lineBinding = RowTraits<GameSetting>::Binding();
    const std::vector<int> lineIndexes =
        lineBinding.Resolve([&](std::string_view key) { return reader.ColumnIndex(key); });
    const int keyColumn = reader.ColumnIndex("Key");
    const int valueColumn = reader.ColumnIndex("Value");

    // Each line's value cell and text line, by the line's position.
    std::vector<std::string_view> values;
    std::vector<int> lines;
    const std::size_t most = reader.RowCountHint();
    values.reserve(most);
    lines.reserve(most);
    KeySet keys(most);
    LoadOutcome failed = LoadOutcome::Success();
    bool bindFailed = false;
    GameSetting setting;
    BindError error;
    while (reader.Next()) {
        if (!failed.ok) continue;
        if (!lineBinding.BindQuietly(setting, lineIndexes, reader.Cells(), error)) {
            bindFailed = true;
            failed = DataParser::BindFailure("GameSetting", reader.Line(), error);
            continue;
        }
        const std::string_view key = reader.Cells()[keyColumn];
        if (!keys.Add(key, static_cast<int>(values.size()))) {
            failed = LoadOutcome::Failure({}, reader.Line(),
                                          "An item with the same key has already been added. Key: " + std::string(key));
            continue;
        }
        values.push_back(reader.Cells()[valueColumn]);
        lines.push_back(reader.Line());
    }
    CsvError csvError;
    if (!reader.Finished(csvError)) return DataParser::CsvFailure(csvError);
    if (bindFailed) LogBindFailure("GameSetting", error);
    if (!failed.ok) return failed;

    auto positionOf = [&](std::string_view key) { return keys.Find(key); };
    const auto& binding = RowTraits<GameSettingProto>::Binding();
    const std::vector<int> indexes = binding.Resolve(positionOf);
    GameSettingProto bound;
    if (!binding.Bind(bound, indexes, values.data(), error)) {
        int index = indexes[static_cast<std::size_t>(error.column)];
        return DataParser::BindFailure("GameSettingProto", index < 0 ? 0 : lines[static_cast<std::size_t>(index)],
                                       error);
    }
    // The growth rates are read at every tier of the tier list.
    for (auto [list, name] : {std::pair{&bound.UpgradeHPValue, "UpgradeHPValue"},
                              std::pair{&bound.UpgradeAttackValue, "UpgradeAttackValue"}}) {
        if (list->size() < bound.UpgradeConditionLevel.size())
            return LoadOutcome::Failure({}, lines[static_cast<std::size_t>(positionOf(name))],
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

LoadOutcome ReadBadWords(std::string_view text, std::vector<std::string>& words) {
    words.clear();
    // At most one word per line end, and one after the last.
    std::size_t ends = 1;
    for (char c : text) ends += c == '\n' || c == '\r';
    words.reserve(ends);
    LoadOutcome outcome;
    std::string failure;
    CsvUtility::ForEachLine(text, [&](std::string_view piece, int line) {
        if (!outcome.ok) return;
        if (!CellValue::CheckText(piece, failure)) {
            outcome = LoadOutcome::Failure({}, line, failure);
            return;
        }
        if (!piece.empty()) words.emplace_back(piece);
    });
    if (!outcome.ok) words.clear();
    return outcome;
}

}  // namespace ProtoDataParserSpecial
