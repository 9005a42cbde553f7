/*
 * Lists the fields that go to the key-value store and carries the last login through it in
 * encrypted form. Before a save, LastLoginData becomes JSON text and is sealed into a listed
 * string field; after a load, that string is opened and parsed back into LastLoginData. Both
 * directions take their key from AESEncryption::KeyText(), so a text that does not open under it
 * is dropped on load.
 */
#include "framework/GameSaveData.h"

#include "engine/Log.h"
#include "framework/AESEncryption.h"

// The member's spelling becomes the field's Key. HasSavedLogin looks for one Key by literal text,
// so renaming mEncryptedLoginDataJson without changing that text would make it answer false.
#define GAME_SAVE_FIELD(name) SaveGameField(#name, &GameSaveData::name)

std::vector<SaveGameFieldAttribute<GameSaveData>> GameSaveData::DeclareSaveFields() {
    return {
        GAME_SAVE_FIELD(AgreementShown),
        GAME_SAVE_FIELD(PrivacyShown),
        GAME_SAVE_FIELD(mEncryptedLoginDataJson),
        GAME_SAVE_FIELD(ServerKey),
        GAME_SAVE_FIELD(CachedDeviceID),
        GAME_SAVE_FIELD(LastedSelectTeamIndex),
        GAME_SAVE_FIELD(UpdateDay),
        GAME_SAVE_FIELD(LastLoginTime),
        GAME_SAVE_FIELD(InfiniteWaveRankInitTime),
        GAME_SAVE_FIELD(PVPRankInitTime),
        GAME_SAVE_FIELD(LastedSelectCardSettingSort),
        GAME_SAVE_FIELD(QuicklySpeed),
        GAME_SAVE_FIELD(ClientVersion),
        GAME_SAVE_FIELD(IsOpenBattleUpgradePopup),
        GAME_SAVE_FIELD(HelpDatas),
        GAME_SAVE_FIELD(GoToReview),
        GAME_SAVE_FIELD(GetFirstLegendReview),
        GAME_SAVE_FIELD(SummonAutoLocation),
        GAME_SAVE_FIELD(CardAutoSort),
        GAME_SAVE_FIELD(CurrentStageLevel),
        GAME_SAVE_FIELD(CurrentReverseLevel),
        GAME_SAVE_FIELD(UserID),
        GAME_SAVE_FIELD(HiddenRePopupTime),
        GAME_SAVE_FIELD(PendingCouponItems),
    };
}

#undef GAME_SAVE_FIELD

// Types after StageStart get no entry, so a reader must expect a missing key as well as false.
std::map<HelpType, bool> GameSaveData::DefaultHelpDatas() {
    std::map<HelpType, bool> seen;
    for (HelpType type : engine::EnumInfo<HelpType>::values)
        if (type <= HelpType::StageStart) seen[type] = false;
    return seen;
}

bool GameSaveData::HasSavedLogin(const engine::KeyValueStore& store) {
    for (const auto& field : sSaveGameKeys()) {
        // Going through the declared field gives the same store key and parsing as the declaration
        // list. The value lands in a scratch record and nothing is decrypted.
        if (field.Key != "mEncryptedLoginDataJson") continue;
        GameSaveData record;
        std::string error;
        const std::string key = StoreKey(field);
        return store.HasKey(key) && field.Read(record, store.GetString(key), error) &&
               !record.mEncryptedLoginDataJson.empty();
    }
    return false;
}

void GameSaveData::OnBeforeSave() {
    // With no login in memory, the sealed text from the last load is written back unchanged.
    if (!LastLoginData) return;
    if (auto sealed = AESEncryption::Encrypt(LastLoginData->ToJsonText(), AESEncryption::KeyText()))
        mEncryptedLoginDataJson = std::move(*sealed);
    else
        engine::Log::Error("GameSaveData: the login record could not be encrypted; the one saved before stays");
}

void GameSaveData::OnAfterLoad() {
    if (mEncryptedLoginDataJson.empty()) return;
    const std::string& key = AESEncryption::KeyText();
    // Records written before the IV was stored decrypt only the second way.
    for (auto decrypt : {&AESEncryption::Decrypt, &AESEncryption::DecryptKeyAsIv}) {
        auto plain = decrypt(mEncryptedLoginDataJson, key);
        // A way counts only if its output also parses as a LoginInfo; otherwise the next one is
        // tried.
        if (!plain) continue;
        if (auto info = LoginInfo::FromJsonText(*plain)) {
            LastLoginData = std::move(*info);
            return;
        }
    }
    // Both copies must go: a LastLoginData left set would be sealed again by the next
    // OnBeforeSave.
    LastLoginData.reset();
    mEncryptedLoginDataJson.clear();
    engine::Log::Warning("GameSaveData: the saved login could not be read and was dropped");
}
