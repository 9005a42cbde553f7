/*
 * Turns the data bundle's texts into a TableSet, or into a failure that names the asset at fault.
 * BuildTableSet reads the settings and the bad words, then walks the table list in ForEachTable,
 * parsing each text and merging the stage and reverse tables once the last of each three is in.
 * The stat curves and the digest follow when every table is complete. A failure ends the work at
 * once and can leave the set partly filled, so use the set only after success. The single-asset
 * functions search the same list by name.
 */
#include "data/TableSetBuilder.h"

#include "data/DataParser.h"
#include "data/ProtoDataParserSpecial.h"
#include "data/StatCurves.h"
#include "data/TablesDigest.h"
#include "engine/Log.h"

namespace {

// ByLevel has an effect for StatProto alone, whose Level becomes the table key; the other row
// types are keyed by ID whatever is passed.
enum class Keyed { ById, ByLevel };
// Rows a filter rejects leave the table, and their ids go to HiddenIds.
enum class Filter { None, ShownAnimals, ShownSkins };
// Whether a table may hold no rows. The game cannot run without the ones its first session reads:
// the player's cards and their upgrade costs, the shaman's levels, upgrades and first skin, the
// first chapter's stages and their waves, chests, the store, the daily rewards and quests. The
// others feed a mode or a page that simply offers nothing without rows.
enum class Rows { Required, MayBeEmpty };
constexpr Rows R = Rows::Required, E = Rows::MayBeEmpty;

// Calls visit(assetName, table, keyed, filter, rows) for the keyed tables, in load order,
// until it returns false.
template <typename Set, typename Visit>
bool ForEachTable(Set& s, Visit&& visit) {
    // The order matters: BuildTableSet merges when it reaches stage_volcano and reverse_volcano,
    // so the cemetery and desert tables must stand before them. The && chain stops at the first
    // visit that returns false, and that false is also the result. Set is deduced, so a const
    // TableSet can be walked too.
    return visit("monster", s.Monsters, Keyed::ById, Filter::None, R) &&
           visit("monstergroup", s.MonsterGroups, Keyed::ById, Filter::None, R) &&
           visit("monstergroup_reverse", s.ReverseMonsterGroups, Keyed::ById, Filter::None, E) &&
           visit("animal", s.Animals, Keyed::ById, Filter::ShownAnimals, R) &&
           visit("stat", s.Stats, Keyed::ByLevel, Filter::None, R) &&
           visit("item", s.Items, Keyed::ById, Filter::None, E) &&
           visit("store", s.Stores, Keyed::ById, Filter::None, R) &&
           visit("skill", s.Skills, Keyed::ById, Filter::None, R) &&
           visit("character_skin", s.CharacterSkins, Keyed::ById, Filter::ShownSkins, R) &&
           visit("rewardgroup", s.RewardGroups, Keyed::ById, Filter::None, E) &&
           visit("upgrade_normal", s.NormalUpgrades, Keyed::ById, Filter::None, R) &&
           visit("upgrade_rare", s.RareUpgrades, Keyed::ById, Filter::None, R) &&
           visit("upgrade_unique", s.UniqueUpgrades, Keyed::ById, Filter::None, R) &&
           visit("upgrade_legend", s.LegendUpgrades, Keyed::ById, Filter::None, R) &&
           visit("dailyreward", s.DailyRewards, Keyed::ById, Filter::None, R) &&
           visit("dailyquest", s.DailyQuests, Keyed::ById, Filter::None, R) &&
           visit("shamanpass", s.ShamanPasses, Keyed::ById, Filter::None, E) &&
           visit("infinitewave", s.InfiniteWaves, Keyed::ById, Filter::None, E) &&
           visit("synergy", s.Synergies, Keyed::ById, Filter::None, E) &&
           visit("help", s.Helps, Keyed::ById, Filter::None, E) &&
           visit("dailydungeon", s.DailyDungeons, Keyed::ById, Filter::None, E) &&
           visit("accrue", s.Accrues, Keyed::ById, Filter::None, E) &&
           visit("notice", s.Notices, Keyed::ById, Filter::None, E) &&
           visit("shaman_upgrade", s.ShamanUpgrades, Keyed::ById, Filter::None, R) &&
           visit("chest", s.Chests, Keyed::ById, Filter::None, R) &&
           visit("achievement", s.Achievements, Keyed::ById, Filter::None, E) &&
           visit("bell_store", s.BellStores, Keyed::ById, Filter::None, E) &&
           visit("monster_pvp", s.PVP_Monsters, Keyed::ById, Filter::None, E) &&
           visit("monstergroup_pvp", s.PVP_MonsterGroups, Keyed::ById, Filter::None, E) &&
           visit("stage_pvp", s.PVP_Stages, Keyed::ById, Filter::None, E) &&
           visit("growth_quest", s.GrowQuests, Keyed::ById, Filter::None, E) &&
           visit("growth_quest_special", s.GrowQuestSpeicals, Keyed::ById, Filter::None, E) &&
           visit("special_dailyreward", s.SpecialDailyRewards, Keyed::ById, Filter::None, E) &&
           visit("stage_cemetery", s.Cemeteries, Keyed::ById, Filter::None, R) &&
           visit("stage_desert", s.Deserts, Keyed::ById, Filter::None, E) &&
           visit("stage_volcano", s.Volcanoes, Keyed::ById, Filter::None, E) &&
           visit("reverse_cemetery", s.ReverseCemeteries, Keyed::ById, Filter::None, E) &&
           visit("reverse_desert", s.ReverseDeserts, Keyed::ById, Filter::None, E) &&
           visit("reverse_volcano", s.ReverseVolcanoes, Keyed::ById, Filter::None, E);
}

// Returns a pointer into `assets`, valid as long as the map entry is. When the name is missing it
// returns null and writes the failure to `outcome`; otherwise `outcome` is left as it was.
const std::string* FindAsset(const DataAssets& assets, std::string_view name, LoadOutcome& outcome) {
    auto it = assets.find(std::string(name));
    if (it == assets.end()) {
        outcome = LoadOutcome::Failure(std::string(name), 0, "The data bundle has no asset of this name");
        return nullptr;
    }
    return &it->second;
}

// The tests are chosen at compile time because the field is spelled differently in the two row
// types (DisplayType and DisPlayType) and other rows may have neither. Any other type or filter
// counts as shown.
template <typename Row>
bool IsShown(const Row& row, Filter filter) {
    if constexpr (std::is_same_v<Row, AnimalProto>) {
        if (filter == Filter::ShownAnimals) return row.DisplayType == DisplayType::Show;
    } else if constexpr (std::is_same_v<Row, CharacterSkinProto>) {
        if (filter == Filter::ShownSkins) return row.DisPlayType == DisplayType::Show;
    }
    return true;
}

// Parses one keyed table of `set` from its text: its rows and their lines, the ids it hides and its
// warnings (logged). An empty table the game needs fails.
template <typename Row>
LoadOutcome ParseTable(std::string_view asset, std::string_view text, Table<Row>& table, Keyed keyed, Filter filter,
                       Rows rows, TableSet& set) {
    std::vector<LoadOutcome> warnings;
    // The if constexpr keeps Level out of the code built for row types that may not have such a
    // member.
    auto keyOf = [keyed](const Row& row) {
        if constexpr (std::is_same_v<Row, StatProto>) return keyed == Keyed::ByLevel ? row.Level : row.ID;
        return row.ID;
    };
    // The rows go straight into the set's table, their lines to the set's shared list.
    table.Clear();
    // Set by the first callback below, which has to run before the other two use it. The list is
    // shared by all tables, so firstLine marks where this table's run begins.
    std::vector<int>* lines = nullptr;
    std::size_t firstLine = 0;
    LoadOutcome outcome = DataParser::ForEachRow<Row>(
        text,
        [&](std::size_t count) {
            table.Reserve(count);
            lines = &set.RowLines.Begin(asset, count);
            firstLine = lines->size();
        },
        [&](Row&& row, int line, LoadOutcome& failure) {
            // The key is read before the row is moved into the table; afterwards the row may be
            // empty, and the message still needs the key.
            const int key = keyOf(row);
            lines->push_back(line);
            if (!table.Add(key, std::move(row)))
                failure = LoadOutcome::Failure({}, line,
                                               "An item with the same key has already been added. Key: " + std::to_string(key));
        },
        [&] {
            // Takes back everything added so far: the table is emptied and the shared list is cut
            // to firstLine, which leaves the lines of earlier tables alone.
            table.Clear();
            lines->resize(firstLine);
        },
        &warnings);
    if (outcome.ok && filter != Filter::None) {
        // The hidden rows leave the table (and their lines the list) once the whole text has been read.
        std::vector<int>& hidden = set.HiddenIds.Begin(asset, 0);
        // Closes the gaps in place, relying on entry i belonging to line firstLine + i. With
        // firstLine 10 and three rows of which the second is hidden, slot 10 keeps its line, slot
        // 11 takes the line from slot 12, and kept ends at 12. The write position never passes the
        // read position, so no unread line is overwritten.
        std::size_t kept = firstLine;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& [id, row] = table.EntryAt(i);
            if (!IsShown(row, filter)) {
                hidden.push_back(id);
                continue;
            }
            (*lines)[kept++] = (*lines)[firstLine + i];
        }
        set.HiddenIds.End();
        lines->resize(kept);
        // Removal waits until the loop is over, since dropping rows earlier would shift the
        // entries and break their pairing with the lines. The same IsShown test makes the table
        // and the list lose the same rows.
        table.RemoveIf([filter](const Row& row) { return !IsShown(row, filter); });
    }
    set.RowLines.End();
    // Runs for a failed parse too, so its warnings are still logged and kept. The parser is not
    // told the asset name, so it is filled in here; DescribeTable later selects warnings by it.
    for (LoadOutcome& warning : warnings) {
        warning.asset = std::string(asset);
        engine::Log::Warning(warning.Describe());
        set.Warnings.push_back(std::move(warning));
    }
    if (!outcome.ok) {
        outcome.asset = std::string(asset);
        return outcome;
    }
    // Checked after filtering: a required table whose rows are all hidden fails as well, with a
    // message that says so.
    if (rows == Rows::Required && table.size() == 0) {
        const char* what = filter == Filter::None ? "The table has no rows" : "The table has no rows that are shown";
        outcome = LoadOutcome::Failure(std::string(asset), 0, std::string(what) + ", and the game cannot run without them");
    }
    return outcome;
}

// Adds the rows of one table to a merged map; an ID another table already put there
// fails the load at that row.
template <typename Merged, typename Row>
bool Merge(Table<Merged>& merged, const Table<Row>& rows, std::span<const int> lines, std::string_view asset,
           LoadOutcome& outcome) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, row] = rows.EntryAt(i);
        if (!merged.Add(id, static_cast<const Merged&>(row))) {
            outcome = LoadOutcome::Failure(std::string(asset), lines[i],
                                           "ID " + std::to_string(id) + " is already used by another table of this kind");
            return false;
        }
    }
    return true;
}

}  // namespace

LoadOutcome BuildTableSet(const DataAssets& assets, TableSet& set) {
    LoadOutcome outcome;
    // A missing asset and a failed parse both end up in `outcome`, so the one check after this
    // block covers the two cases.
    if (const std::string* text = FindAsset(assets, "gamesetting", outcome)) {
        outcome = ProtoDataParserSpecial::ParseGameSettings(*text, set.GameSettings);
        if (!outcome.ok) outcome.asset = "gamesetting";
    }
    if (!outcome.ok) return outcome;
    const std::string* badWords = FindAsset(assets, "bad_words", outcome);
    if (!badWords) return outcome;
    outcome = ProtoDataParserSpecial::ReadBadWords(*badWords, set.BadWords);
    if (!outcome.ok) {
        outcome.asset = "bad_words";
        return outcome;
    }

    auto& rowLines = set.RowLines;
    // The lambda is generic because each table has its own row type, so the asset is told apart by
    // name at run time. Each path that returns false has first put the reason in `outcome`.
    bool finished = ForEachTable(set, [&](std::string_view asset, auto& table, Keyed keyed, Filter filter, Rows rows) {
        const std::string* text = FindAsset(assets, asset, outcome);
        if (!text) return false;
        outcome = ParseTable(asset, *text, table, keyed, filter, rows, set);
        if (!outcome.ok) return false;
        // All three stage tables are parsed by now, as this one comes last in the list. The merged
        // map is cleared first, or IDs from an earlier build into the same set would count as
        // duplicates.
        if (asset == "stage_volcano") {
            set.mStages.Clear();
            return Merge(set.mStages, set.Cemeteries, rowLines.Of("stage_cemetery"), "stage_cemetery", outcome) &&
                   Merge(set.mStages, set.Deserts, rowLines.Of("stage_desert"), "stage_desert", outcome) &&
                   Merge(set.mStages, set.Volcanoes, rowLines.Of("stage_volcano"), "stage_volcano", outcome);
        }
        // The same for the reverse tables; their IDs are checked only against each other, so a
        // reverse may share an ID with a stage.
        if (asset == "reverse_volcano") {
            set.mReverses.Clear();
            return Merge(set.mReverses, set.ReverseCemeteries, rowLines.Of("reverse_cemetery"), "reverse_cemetery",
                         outcome) &&
                   Merge(set.mReverses, set.ReverseDeserts, rowLines.Of("reverse_desert"), "reverse_desert", outcome) &&
                   Merge(set.mReverses, set.ReverseVolcanoes, rowLines.Of("reverse_volcano"), "reverse_volcano",
                         outcome);
        }
        return true;
    });
    if (!finished) return outcome;

    // These get nothing but the set, so they have to run after the walk has filled its tables.
    StatCurves::SetupMonsterStatus(set);
    StatCurves::SetupPVPMonsterStatus(set);
    StatCurves::SetupSummonStatus(set);
    StatCurves::SetupSkillStatus(set);
    // Reached only on success, so a failed build does not write a digest.
    set.Digest = TablesDigest(assets);
    return LoadOutcome::Success();
}

// Reads a single asset into `set` and nothing more: the merged maps, the stat curves and the
// digest keep what they held. Parsing stage_desert, for instance, fills Deserts but not mStages.
LoadOutcome BuildOneTable(std::string_view asset, std::string_view text, TableSet& set) {
    if (asset == "gamesetting") {
        LoadOutcome outcome = ProtoDataParserSpecial::ParseGameSettings(text, set.GameSettings);
        if (!outcome.ok) outcome.asset = "gamesetting";
        return outcome;
    }
    if (asset == "bad_words") {
        LoadOutcome outcome = ProtoDataParserSpecial::ReadBadWords(text, set.BadWords);
        if (!outcome.ok) outcome.asset = "bad_words";
        return outcome;
    }
    LoadOutcome outcome;
    // The visitor returns false at the matching table to end the walk, so a walk that runs to the
    // end (true) means that no table has this name.
    const bool unknown = ForEachTable(set, [&](std::string_view name, auto& table, Keyed keyed, Filter filter, Rows rows) {
        if (name != asset) return true;
        outcome = ParseTable(name, text, table, keyed, filter, rows, set);
        return false;
    });
    if (unknown) return LoadOutcome::Failure(std::string(asset), 0, "The data bundle has no asset of this name");
    return outcome;
}

// Counts rows after filtering, so hidden animals and skins are left out. An unknown name gives 0,
// the same as an empty table.
std::size_t AssetRowCount(const TableSet& set, std::string_view asset) {
    if (asset == "gamesetting") return 1;
    if (asset == "bad_words") return set.BadWords.size();
    std::size_t count = 0;
    ForEachTable(set, [&](std::string_view name, const auto& table, Keyed, Filter, Rows) {
        if (name != asset) return true;
        count = table.size();
        return false;
    });
    return count;
}

namespace {

// Puts a bar before each column and a line break at the end; DescribeTable writes the key in
// front, so a row with key 7 starts "7|".
template <typename Row>
void DescribeRow(const Row& row, std::string& out) {
    for (const auto& column : RowTraits<Row>::Binding().Columns()) {
        out += '|';
        column.show(row, out);
    }
    out += '\n';
}

void DescribeLines(const TableSet& set, std::string_view asset, std::string& out) {
    out += "lines";
    for (int line : set.RowLines.Of(asset)) out += ' ' + std::to_string(line);
    out += "\nhidden";
    for (int id : set.HiddenIds.Of(asset)) out += ' ' + std::to_string(id);
    out += '\n';
}

}  // namespace

// Builds a text dump of one asset: its rows in table order, then their line numbers and hidden
// ids, then its warnings. The settings row has no key, so it starts with the bar. A name that
// matches no table and no warning gives an empty string.
std::string DescribeTable(const TableSet& set, std::string_view asset) {
    std::string out;
    if (asset == "gamesetting") {
        DescribeRow(set.GameSettings, out);
    } else if (asset == "bad_words") {
        for (const std::string& word : set.BadWords) {
            AppendValue(out, word);
            out += '\n';
        }
    } else {
        ForEachTable(set, [&](std::string_view name, const auto& table, Keyed, Filter, Rows) {
            if (name != asset) return true;
            for (const auto& [key, row] : table) {
                out += std::to_string(key);
                DescribeRow(row, out);
            }
            DescribeLines(set, asset, out);
            return false;
        });
    }
    // Stands outside the branches, so it applies to whichever asset was asked for.
    for (const LoadOutcome& warning : set.Warnings)
        if (warning.asset == asset) out += "warning " + warning.Describe() + '\n';
    return out;
}
