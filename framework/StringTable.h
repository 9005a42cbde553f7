// Localised texts: one table per language (its texts by string-table id and a font path per
// style), and the lookup over all of them in the current language.
//
// A table is read on the first lookup of its language, from the resource "StringTables/<LANG>"
// (the language's value name), and kept until RefreshAllStringTable. A language without a table
// answers from the EN table; a missing text inside an existing table does not fall back.
// Lookups never fail: the wanted text is replaced on screen by "Table Faild" (no table at all),
// "Key not Found" (no such id) or "Format Error" (a composite format that does not fit).
//
// Stored form of a table:
//   {"language":"EN","fonts":{"Normal":"Fonts/A.ttf","Bold":"Fonts/A-Bold.ttf"},
//    "texts":[[1,"OK"],[8,"Cancel"]]}
// The first text of an id that appears twice is kept. Fonts are their resource paths.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Format.h"
#include "framework/EnumList.h"
#include "framework/SerializableDictionary.h"
#include "framework/StringFontStyle.h"
#include "framework/SupportedLanguage.h"

class StringTable {
public:
    using FontList = EnumList<StringFontStyle, std::string>;

    static constexpr std::string_view TABLE_FAILED = "Table Faild";
    static constexpr std::string_view KEY_NOT_FOUND = "Key not Found";
    static constexpr std::string_view DEFAULT_FONT = "Arial.ttf";

    SupportedLanguage langCode = SupportedLanguage::KR;
    StringTableDic stringList;
    FontList FontPath;
    std::string ExcelPath;  // source sheet of the table; only for authoring

    // A table from its stored form; nothing, with an error logged, when the text is malformed.
    static std::shared_ptr<StringTable> FromJson(std::string_view text, SupportedLanguage language);

    // Texts. Id 0 is the empty text; with Debug_String on, texts carry their id: "[20001]Notice".
    static std::string GetString(int stringId);
    static std::string GetString(int stringId, SupportedLanguage language);
    // The text used as a composite format: GetStringFormat(10005, {3}) with "{0} s" gives "3 s".
    static std::string GetStringFormat(int stringId, std::initializer_list<engine::FormatArg> parameters);
    static std::string GetStringFormat(int stringId, SupportedLanguage language,
                                       std::initializer_list<engine::FormatArg> parameters);
    // The text with every "[#Count]" (or "[#" + key + "]") replaced by the content's text.
    static std::string GetStringFormatKey(int stringId, const engine::FormatArg& content);
    static std::string GetStringFormatKey(int stringId, std::string_view key, const engine::FormatArg& content);
    // The language's table (after falling back to EN) exists and holds the id.
    static bool HasKey(int stringId, SupportedLanguage language);

    // The language's table, or the EN table in its place; null when neither exists.
    static std::shared_ptr<StringTable> GetTable(SupportedLanguage language);
    // The table read from its source, or null.
    static std::shared_ptr<StringTable> LoadStringTable(SupportedLanguage language);

    // Font resource paths; the built-in font when the table or its font for the style is missing.
    static std::string GetFont(StringFontStyle style);
    static std::string GetFont(SupportedLanguage language, StringFontStyle style);
    static std::string GetDefaultFont();
    static void WarmUpFontTexture(const std::string& font);

    // Forgets every loaded table and re-applies every enabled localised component.
    static void RefreshAllStringTable();

    // Tables from the asset bundle "stringtables" instead of the resources; a change reloads.
    static bool UseAssetBundle();
    static void SetUseAssetBundle(bool value);

    static bool Debug_String();
    static void SetDebug_String(bool value);
    // Flips Debug_String and re-applies every enabled localised component.
    static void ToggleDebugString();

    // Back to the state of a fresh process: no tables, both switches off.
    static void ResetForNewProcess();

private:
    std::string LoadedFont(StringFontStyle style);

    // A style's font, once looked for; none when its path is empty.
    std::map<StringFontStyle, std::optional<std::string>> mLoadedFonts;
};
