// Stand-in for the device's local-notification service: channels, notifications scheduled for a
// date-time, their status, and delivery once the game's clock (DateTime::Now) passes their fire
// time. Delivery happens in DeliverDue, which the notification manager calls once a frame.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

struct LocalNotification {
    std::string title;
    std::string text;
    engine::DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
};

struct ReceivedNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

class LocalNotificationService {
public:
    static LocalNotificationService& Instance();

    void RegisterNotificationChannel(const NotificationChannel& channel);
    const NotificationChannel* Channel(const std::string& id) const;
    // The new notification's id; a channel that was never registered is refused with id 0.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void UpdateScheduledNotification(int id, const LocalNotification& notification, const std::string& channelId);
    void CancelNotification(int id);
    // Every notification of the application, scheduled or delivered.
    void CancelAllNotifications();

    // Handed each notification as it is delivered while the game runs.
    std::function<void(const ReceivedNotification&)> OnNotificationReceived;
    // The notification the application was opened from, if any.
    std::optional<ReceivedNotification> GetLastNotificationIntent() const { return mLastIntent; }
    void SetLastNotificationIntent(std::optional<ReceivedNotification> intent) { mLastIntent = std::move(intent); }

    void DeliverDue();
    // Notifications still to fire, by id.
    std::vector<ReceivedNotification> Scheduled() const;

    void Reset();

private:
    struct Entry {
        ReceivedNotification received;
        bool delivered = false;
    };
    std::map<std::string, NotificationChannel> mChannels;
    std::map<int, Entry> mNotifications;
    std::optional<ReceivedNotification> mLastIntent;
    int mNextId = 1;
};
