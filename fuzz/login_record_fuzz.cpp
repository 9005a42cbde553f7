// The saved login record, read back the way the game reads its save at start-up. Input: a mode on
// the first line, then its text:
//   plain   the record's JSON, stored encrypted as the game stores it (and in the older form)
//   sealed  the encrypted text itself (Base64 of IV and cipher text)
//   store   the stored value of the save key as it stands (JSON text of the encrypted text)
// Rules: a record that loads saves and loads again unchanged, and its access token never reaches
// the log.
#include <string>

#include "FuzzSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/Base64.h"
#include "framework/AESEncryption.h"
#include "framework/GameSaveData.h"

namespace {

constexpr const char* kModes[] = {"plain", "sealed", "store"};
std::string gLoginKey;  // the store key of the encrypted login field

std::string Sealed(std::string_view plain, bool keyAsIv) {
    if (!keyAsIv) return AESEncryption::Encrypt(plain, AESEncryption::KeyText()).value_or("");
    auto bytes = AESEncryption::Encrypt(
        std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()),
        AESEncryption::GetRijndaelManaged(AESEncryption::KeyText()));
    return bytes ? engine::Base64Encode(*bytes) : std::string();
}

// Loads the save from a store holding only the login value; checks the two rules.
void LoadAndCheck(const std::string& storedValue) {
    engine::KeyValueStore store;
    store.SetString(gLoginKey, storedValue);
    std::vector<std::string> logged;
    int id = engine::Log::Subscribe([&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    GameSaveData save = GameSaveData::Load(store);
    if (save.LastLoginData) {
        GameSaveData::Save(save, store);
        GameSaveData again = GameSaveData::Load(store);
        fuzz::Check(again.LastLoginData == save.LastLoginData, "a loaded login saves and loads unchanged");
    }
    engine::Log::Unsubscribe(id);
    if (save.LastLoginData && save.LastLoginData->AccessToken.size() >= 12)
        for (const auto& line : logged)
            fuzz::Check(line.find(save.LastLoginData->AccessToken) == std::string::npos,
                        "the access token never reaches the log");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(99);
    for (const auto& field : GameSaveData::sSaveGameKeys())
        if (field.Key == "mEncryptedLoginDataJson") gLoginKey = GameSaveData::StoreKey(field);
    if (gLoginKey.empty()) fuzz::Fail("the save has no encrypted login field");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [name, text] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    std::string_view mode = fuzz::PickName(name, kModes);
    auto asJsonText = [](std::string value) {
        return engine::Json(std::move(value)).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    };
    if (mode == "store") {
        LoadAndCheck(std::string(text));
    } else if (mode == "sealed") {
        LoadAndCheck(asJsonText(std::string(text)));
    } else {
        LoadAndCheck(asJsonText(Sealed(text, false)));
        LoadAndCheck(asJsonText(Sealed(text, true)));
    }
    return 0;
}
