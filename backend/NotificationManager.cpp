/*
 * Keeps the gold pot's reminder on the local notification service and logs each notification that
 * the service reports. Awake hooks the logger into the service before the per-frame Update asks it
 * to deliver what is due, and OnDestroy unhooks it. UpdateNotification sends a reminder, then asks
 * the service for its status and acts on the answer.
 */
#include "backend/NotificationManager.h"

#include "backend/LocalNotificationService.h"
#include "backend/ServiceContext.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/OptionSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

namespace {
void LogReceived(const ReceivedNotification& received) {
    engine::Log::Message(engine::Format("Notification received : {0}\nTitle : {1}\nBody : {2}\nChanneld: {3}",
                                        {received.id, received.notification.title, received.notification.text,
                                         received.channel}));
}
}  // namespace

void NotificationManager::Awake() {
    Instance = engine::Ref<NotificationManager>(this);
    LocalNotificationService::Instance().OnNotificationReceived = LogReceived;
    OpenNotificationIntent();
}

void NotificationManager::Update() { LocalNotificationService::Instance().DeliverDue(); }

void NotificationManager::OnDestroy() { LocalNotificationService::Instance().OnNotificationReceived = nullptr; }

void NotificationManager::OpenNotificationIntent() {
    // The intent takes the same log road as a notification that arrives; a start without one logs
    // nothing.
    if (auto intent = LocalNotificationService::Instance().GetLastNotificationIntent()) LogReceived(*intent);
}

void NotificationManager::UpdateNotification(AdsType type) {
    if (type != AdsType::Gold) return;
    // Without the option record the player's choice is unknown: no reminder rather than one they
    // may have turned off.
    OptionSaveData* options = ServiceContext::CurrentOptions("NotificationManager");
    // Leaving here means no channel is registered and nothing is sent.
    if (!options || !options->Push) return;

    std::string title = StringTable::GetString(StringConstants::NOTI_GOLD_TITLE);
    std::string body = StringTable::GetString(StringConstants::NOTI_GOLD_DESC);
    std::string channelId = kGoldChannel;
    // Counted from the moment of this call: with a GoldAdsTime of 4, a call at 10:00 sets the
    // reminder for 14:00.
    engine::DateTime fireTime = engine::DateTime::Now().AddHours(DataManager::GameSettings().GoldAdsTime);

    auto& service = LocalNotificationService::Instance();
    // The channel goes first because the notification is sent to it by id.
    service.RegisterNotificationChannel({channelId, title, body, 4});
    LocalNotification notification{title, body, fireTime, "smallicon", "largeicon"};
    int id = service.SendNotification(notification, channelId);

    NotificationStatus status = service.CheckScheduledNotificationStatus(id);
    engine::Log::Message("status = " + std::to_string(static_cast<int>(status)));
    engine::Log::Message("Setup Notify AOS");
    // The status picks the follow-up: an id the service does not know is sent again, a scheduled
    // one is replaced under the same id, and one already delivered is cancelled.
    switch (status) {
        case NotificationStatus::Unknown: service.SendNotification(notification, channelId); break;
        case NotificationStatus::Scheduled: service.UpdateScheduledNotification(id, notification, channelId); break;
        case NotificationStatus::Delivered: service.CancelNotification(id); break;
    }
}
