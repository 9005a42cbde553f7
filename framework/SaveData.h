// Records kept on the device between runs. Each saved field is written on its own as JSON text
// into the key-value store under "<record type name>_<field name>" ("GameSaveData_UserID").
//
// A record class T derives from SaveData<T>, names itself in `static constexpr const char*
// TypeName` and lists its saved fields, in declaration order, in `static
// std::vector<SaveGameFieldAttribute<T>> DeclareSaveFields()` (one SaveGameField line each).
//
// Loading leaves a field whose key is missing at its default, silently; a stored value that is
// not valid JSON of the field's type is logged as an error and leaves the default, and the other
// fields still load. Flushing the store to disk is the caller's.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonBounded.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

class SaveDataBase {
public:
    virtual ~SaveDataBase() = default;
    // After every field was loaded.
    virtual void OnAfterLoad() {}
    // Before any field is written.
    virtual void OnBeforeSave() {}
};

// One saved field of record T: its key and how its value becomes JSON text and back.
template <typename T>
struct SaveGameFieldAttribute {
    bool UseFieldName = true;  // declared without a key of its own
    std::string Key;
    std::function<std::string(const T&)> Write;
    // False, with the reason, when the text is not JSON of the field's type; the field is untouched then.
    std::function<bool(T&, std::string_view, std::string&)> Read;
};

namespace save_detail {
template <typename M>
bool ReadJsonText(std::string_view text, M& out, std::string& error) {
    engine::Json json = engine::ParseJsonBounded<engine::Json>(text);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if constexpr (std::is_same_v<M, std::string>) {
        if (json.is_null()) {  // text saved as absent
            out.clear();
            return true;
        }
    }
    try {
        engine::detail::RequireRepresentable<M>(json);
        M value = json.template get<M>();
        out = std::move(value);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
}  // namespace save_detail

// A field saved under its own name, or under `key` when one is given.
template <typename T, typename M>
SaveGameFieldAttribute<T> SaveGameField(std::string fieldName, M T::*member, std::optional<std::string> key = std::nullopt) {
    SaveGameFieldAttribute<T> field;
    field.UseFieldName = !key.has_value();
    field.Key = key ? *key : std::move(fieldName);
    field.Write = [member](const T& record) { return engine::JsonToText(record.*member); };
    field.Read = [member](T& record, std::string_view text, std::string& error) {
        return save_detail::ReadJsonText(text, record.*member, error);
    };
    return field;
}

template <typename T>
class SaveData : public SaveDataBase {
public:
    static const std::string& sPrefix() {
        static const std::string prefix = std::string(T::TypeName) + "_";
        return prefix;
    }
    static const std::vector<SaveGameFieldAttribute<T>>& sSaveGameKeys() {
        static const std::vector<SaveGameFieldAttribute<T>> keys = T::DeclareSaveFields();
        return keys;
    }
    static std::string StoreKey(const SaveGameFieldAttribute<T>& field) { return sPrefix() + field.Key; }

    static T Load(engine::KeyValueStore& store = engine::KeyValueStore::Main()) {
        T record;
        Load(record, store);
        return record;
    }

    static void Load(T& target, engine::KeyValueStore& store = engine::KeyValueStore::Main()) {
        for (const auto& field : sSaveGameKeys()) {
            std::string key = StoreKey(field);
            if (!store.HasKey(key)) continue;
            std::string error;
            if (!field.Read(target, store.GetString(key), error))
                engine::Log::Error(std::string(T::TypeName) + ": the saved \"" + key + "\" could not be read (" + error +
                                   "); it keeps its default");
        }
        target.OnAfterLoad();
    }

    void Save(engine::KeyValueStore& store = engine::KeyValueStore::Main()) { Save(static_cast<T&>(*this), store); }

    static void Save(T& toSave, engine::KeyValueStore& store = engine::KeyValueStore::Main()) {
        toSave.OnBeforeSave();
        for (const auto& field : sSaveGameKeys()) store.SetString(StoreKey(field), field.Write(toSave));
    }

    // Whether the store holds the record's first saved field.
    static bool HasSavedData(const engine::KeyValueStore& store = engine::KeyValueStore::Main()) {
        const auto& keys = sSaveGameKeys();
        return !keys.empty() && store.HasKey(StoreKey(keys.front()));
    }
};
