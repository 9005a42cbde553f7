// The device's local notification that tells the player when the gold pot's rewarded video can
// be watched again, and the log of notifications that arrive or that opened the application.
#pragma once
#include "backend/RequestEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class NotificationManager : public engine::Component {
public:
    static inline engine::Ref<NotificationManager> Instance;
    static constexpr const char* kGoldChannel = "ads_gold";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Schedules the reminder of the ads type; only the gold pot has one.
    void UpdateNotification(AdsType type);
    void OpenNotificationIntent();
};
