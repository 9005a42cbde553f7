// The game-side choices kept on the device: consent flags, ids, the last login (stored
// encrypted), screen choices and which help pages were shown.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/TableEnums.h"
#include "engine/DateTime.h"
#include "framework/CardSettingSort.h"
#include "framework/LoginInfo.h"
#include "framework/SaveData.h"

class GameSaveData : public SaveData<GameSaveData> {
public:
    static constexpr const char* TypeName = "GameSaveData";
    static std::vector<SaveGameFieldAttribute<GameSaveData>> DeclareSaveFields();

    bool AgreementShown = false;
    bool PrivacyShown = false;
    // Not stored itself: it travels encrypted in mEncryptedLoginDataJson.
    std::optional<LoginInfo> LastLoginData;
    std::optional<std::string> ServerKey;
    std::string CachedDeviceID;
    int LastedSelectTeamIndex = 0;
    int UpdateDay = 0;
    engine::DateTime LastLoginTime;
    std::optional<engine::DateTime> InfiniteWaveRankInitTime;
    std::optional<engine::DateTime> PVPRankInitTime;
    CardSettingSort LastedSelectCardSettingSort = CardSettingSort::Level;
    int QuicklySpeed = 1;
    std::string ClientVersion;
    bool IsOpenBattleUpgradePopup = false;
    // Lobby to StageStart; later help pages are added by the screens that show them.
    std::map<HelpType, bool> HelpDatas = DefaultHelpDatas();
    bool GoToReview = false;
    bool GetFirstLegendReview = false;
    bool SummonAutoLocation = false;
    bool CardAutoSort = false;
    StageLevel CurrentStageLevel = StageLevel::Easy;
    StageLevel CurrentReverseLevel = StageLevel::Easy;
    std::string UserID;
    engine::DateTime HiddenRePopupTime;
    // Display names of redeemed coupon items whose exchange ("GetCouponItem") was never
    // answered; the lobby's entry sends those exchanges again.
    std::vector<std::string> PendingCouponItems;

    const std::string& EncryptedLoginDataJson() const { return mEncryptedLoginDataJson; }
    // Whether the store keeps a login record, readable or not: a login once succeeded with this
    // data folder. Reads the one field only.
    static bool HasSavedLogin(const engine::KeyValueStore& store = engine::KeyValueStore::Main());

    // Encrypts LastLoginData, when set, under the current key text.
    void OnBeforeSave() override;
    // Reads the login record back. One that cannot be decrypted or read is no saved login: it is
    // cleared, so that the next save drops it.
    void OnAfterLoad() override;

    static std::map<HelpType, bool> DefaultHelpDatas();

private:
    std::string mEncryptedLoginDataJson;
};
