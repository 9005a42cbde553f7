/*
 * Answers text and font lookups from per-language tables that are loaded on demand and cached in
 * one process-wide state. Both kinds of lookup go through GetTable, which loads, caches and falls
 * back to EN; formatting and marker replacement then work on the string GetString returned.
 * Changing the source drops the cached tables before the localised components are re-applied.
 * Changing the debug switch only re-applies them, because the id prefix is added at lookup and not
 * stored in the table.
 */
#include "framework/StringTable.h"

#include "engine/Log.h"
#include "framework/LocalizationBase.h"

namespace {
struct LookupState {
    // Tables looked up so far; null for a language whose table is missing from its source.
    std::map<SupportedLanguage, std::shared_ptr<StringTable>> stringTableDic;
    bool sLoadFromAssetbundle = false;
    bool debugString = false;
};

LookupState& State() {
    static LookupState state;
    return state;
}

std::string WithDebugId(int stringId, std::string text) {
    if (!State().debugString) return text;
    return "[" + std::to_string(stringId) + "]" + text;
}

// The search resumes behind the inserted text, so a replacement that itself contains the marker is
// not expanded again. An empty marker would match at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view marker, const std::string& replacement) {
    if (marker.empty()) return;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + replacement.size()))
        text.replace(at, marker.size(), replacement);
}
}  // namespace

std::string StringTable::GetString(int stringId) { return GetString(stringId, LocalizationBase::Language()); }

std::string StringTable::GetString(int stringId, SupportedLanguage language) {
    // Answered before the table is looked up, so id 0 stays empty even when no table exists, and
    // it gets no debug prefix.
    if (stringId == 0) return "";
    auto table = GetTable(language);
    if (!table) return std::string(TABLE_FAILED);
    std::string text;
    if (table->stringList.TryGetValue(stringId, text)) return WithDebugId(stringId, std::move(text));
    return WithDebugId(stringId, std::string(KEY_NOT_FOUND));
}

std::string StringTable::GetStringFormat(int stringId, std::initializer_list<engine::FormatArg> parameters) {
    return GetStringFormat(stringId, LocalizationBase::Language(), parameters);
}

std::string StringTable::GetStringFormat(int stringId, SupportedLanguage language,
                                         std::initializer_list<engine::FormatArg> parameters) {
    // engine::Format answers "Format Error" itself for a format that does not fit.
    return engine::Format(GetString(stringId, language), parameters);
}

std::string StringTable::GetStringFormatKey(int stringId, const engine::FormatArg& content) {
    return GetStringFormatKey(stringId, "Count", content);
}

std::string StringTable::GetStringFormatKey(int stringId, std::string_view key, const engine::FormatArg& content) {
    std::string text = GetString(stringId);
    // With key "Count" and content 5, "[#Count] left" becomes "5 left". A debug prefix such as
    // "[8]" has no '#', so it is not taken for a marker.
    ReplaceAll(text, "[#" + std::string(key) + "]", engine::FormatValue(content, ""));
    return text;
}

bool StringTable::HasKey(int stringId, SupportedLanguage language) {
    auto table = GetTable(language);
    return table && table->stringList.ContainsKey(stringId);
}

std::shared_ptr<StringTable> StringTable::GetTable(SupportedLanguage language) {
    auto& tables = State().stringTableDic;
    auto found = tables.find(language);
    if (found == tables.end()) {
        auto table = LoadStringTable(language);
        // Stored before the fonts are warmed up: GetFont calls GetTable for the same language and
        // would otherwise load it again without end. A null is stored too, so a missing table is
        // not read again on every lookup.
        tables[language] = table;
        if (table)
            for (auto [style, path] : table->FontPath) WarmUpFontTexture(GetFont(language, style));
        found = tables.find(language);
    }
    if (found->second) return found->second;
    // EN is the last resort; without this stop the call below would recurse forever when EN has no
    // table.
    if (language == SupportedLanguage::EN) return nullptr;
    return GetTable(SupportedLanguage::EN);
}

std::string StringTable::GetFont(StringFontStyle style) { return GetFont(LocalizationBase::Language(), style); }

std::string StringTable::GetFont(SupportedLanguage language, StringFontStyle style) {
    auto table = GetTable(language);
    if (!table) return GetDefaultFont();
    return table->LoadedFont(style);
}

std::string StringTable::LoadedFont(StringFontStyle style) {
    auto found = mLoadedFonts.find(style);
    if (found == mLoadedFonts.end()) {
        // Remembered even when missing, so that a missing font is not looked for again.
        const std::string& path = FontPath[style];
        found = mLoadedFonts.emplace(style, path.empty() ? std::nullopt : std::optional<std::string>(path)).first;
    }
    return found->second ? *found->second : GetDefaultFont();
}

std::string StringTable::GetDefaultFont() { return std::string(DEFAULT_FONT); }

void StringTable::WarmUpFontTexture(const std::string&) {
    // Fonts are resource paths here; the presenter renders glyphs on demand, so there is no
    // texture to grow before the first texts of a new language.
}

void StringTable::RefreshAllStringTable() {
    // The tables go first, so that texts looked up while components are re-applied come from a
    // fresh load.
    State().stringTableDic.clear();
    LocalizationBase::UpdateEnabledList();
}

bool StringTable::UseAssetBundle() { return State().sLoadFromAssetbundle; }

void StringTable::SetUseAssetBundle(bool value) {
    if (State().sLoadFromAssetbundle == value) return;
    // Set before the refresh, because LoadStringTable reads this switch to choose its source.
    State().sLoadFromAssetbundle = value;
    RefreshAllStringTable();
}

bool StringTable::Debug_String() { return State().debugString; }

void StringTable::SetDebug_String(bool value) {
    if (State().debugString == value) return;
    State().debugString = value;
    LocalizationBase::UpdateEnabledList();
}

void StringTable::ToggleDebugString() { SetDebug_String(!State().debugString); }

void StringTable::ResetForNewProcess() { State() = LookupState{}; }
