// Reading string tables from their stored form and their source (resources or asset bundle).
#include <unordered_set>

#include "engine/AssetBundles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/StringTable.h"

namespace {
constexpr const char* kBundle = "stringtables";
constexpr const char* kFolder = "StringTables/";

std::string Describe(SupportedLanguage language) { return "string table " + std::string(engine::EnumName(language)); }

// Fonts are optional detail: a bad entry is logged and skipped, and the table still loads. A style
// left without a path here gets the default font later, in LoadedFont.
void ReadFonts(const engine::Json& fonts, StringTable& table, const std::string& where) {
    if (!fonts.is_object()) {
        engine::Log::Warning(where + ": \"fonts\" is not an object; the built-in font is used");
        return;
    }
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        auto style = engine::EnumFromName<StringFontStyle>(it.key());
        if (!style) {
            engine::Log::Warning(where + ": unknown font style \"" + it.key() + "\"");
            continue;
        }
        if (!it.value().is_string()) {
            engine::Log::Warning(where + ": the font of " + it.key() + " is not a text");
            continue;
        }
        table.FontPath[*style] = it.value().get<std::string>();
    }
}

// Fails only when the value is not an array; bad entries inside it are skipped one by one. An
// empty array therefore gives a valid table without texts, whose lookups answer "Key not Found"
// and do not fall back to EN.
bool ReadTexts(const engine::Json& texts, StringTable& table, const std::string& where) {
    if (!texts.is_array()) {
        engine::Log::Error(where + ": \"texts\" must be an array of [id, text] pairs");
        return false;
    }
    std::vector<int> ids;
    std::vector<std::string> values;
    std::unordered_set<int> seen;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& entry = texts[i];
        // The order of the tests matters: the elements are read only once the entry is known to be
        // an array of exactly two.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_string()) {
            engine::Log::Warning(where + ": entry " + std::to_string(i) + " is not an [id, text] pair; skipped");
            continue;
        }
        // Read in the wider type so the range can be tested before narrowing: 3000000000 is
        // skipped here, where a direct read as int would turn it into some other id.
        auto id = entry[0].get<long long>();
        if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
            engine::Log::Warning(where + ": id " + std::to_string(id) + " is out of range; skipped");
            continue;
        }
        // insert reports false for an id already seen, so [[1,"OK"],[1,"Yes"]] keeps "OK".
        if (!seen.insert(static_cast<int>(id)).second) {
            engine::Log::Warning(where + ": id " + std::to_string(id) + " appears again at entry " + std::to_string(i) +
                                 "; the first text is kept");
            continue;
        }
        // Both lists grow together, after every test has passed, so the same index holds an id and
        // its text.
        ids.push_back(static_cast<int>(id));
        values.push_back(entry[1].get<std::string>());
    }
    table.stringList.FromLists(std::move(ids), std::move(values));
    return true;
}
}  // namespace

std::shared_ptr<StringTable> StringTable::FromJson(std::string_view text, SupportedLanguage language) {
    const std::string where = Describe(language);
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which is tested next.
    auto json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error(where + ": not a JSON object");
        return nullptr;
    }
    auto table = std::make_shared<StringTable>();
    table->langCode = language;
    // A different name only causes a warning, since the language asked for decides langCode. A
    // table without this field is accepted silently.
    if (auto it = json.find("language"); it != json.end()) {
        if (!it->is_string() || it->get<std::string>() != engine::EnumName(language))
            engine::Log::Warning(where + ": the file names another language; read as " +
                                 std::string(engine::EnumName(language)));
    }
    if (auto it = json.find("fonts"); it != json.end()) ReadFonts(*it, *table, where);
    // Unlike "fonts", this part is required. The null returned without it makes GetTable use EN,
    // just as for a missing table.
    auto texts = json.find("texts");
    if (texts == json.end()) {
        engine::Log::Error(where + ": no \"texts\"");
        return nullptr;
    }
    if (!ReadTexts(*texts, *table, where)) return nullptr;
    return table;
}

std::shared_ptr<StringTable> StringTable::LoadStringTable(SupportedLanguage language) {
    const std::string name(engine::EnumName(language));
    // A number outside the enum, such as 99 cast to the type, has no name and so no table to look
    // for.
    if (name.empty()) {
        engine::Log::Error("StringTable: " + std::to_string(engine::ToInt(language)) + " is not a language");
        return nullptr;
    }
    std::optional<std::string> text;
    // Both sources use the same name: entry "EN" in the bundle, "StringTables/EN" in the
    // resources. Only the chosen source is asked, so a language absent from the bundle counts as
    // missing even if the resources hold it.
    if (UseAssetBundle()) {
        if (auto assets = engine::AssetBundles::LoadAllText(kBundle))
            if (auto it = assets->find(name); it != assets->end()) text = it->second;
    } else {
        text = engine::Resources::LoadText(kFolder + name);
    }
    if (!text) {
        engine::Log::Warning(Describe(language) + " is missing");
        return nullptr;
    }
    return FromJson(*text, language);
}
