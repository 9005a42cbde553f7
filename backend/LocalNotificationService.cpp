/*
 * Holds notifications in memory by id and passes each to a single callback once the clock reaches
 * its fire time. A channel must be registered before anything can be sent to it. A delivered entry
 * stays in the map, so its status can still be asked until it is cancelled. The clock is read only
 * in DeliverDue, so nothing fires between calls to it.
 */
#include "backend/LocalNotificationService.h"

LocalNotificationService& LocalNotificationService::Instance() {
    static LocalNotificationService service;
    return service;
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    mChannels[channel.id] = channel;
}

const NotificationChannel* LocalNotificationService::Channel(const std::string& id) const {
    auto it = mChannels.find(id);
    return it == mChannels.end() ? nullptr : &it->second;
}

int LocalNotificationService::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    if (!Channel(channelId)) return 0;
    int id = mNextId++;
    mNotifications[id] = {{id, channelId, notification}, false};
    return id;
}

NotificationStatus LocalNotificationService::CheckScheduledNotificationStatus(int id) const {
    auto it = mNotifications.find(id);
    if (it == mNotifications.end()) return NotificationStatus::Unknown;
    return it->second.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

// Only an entry still waiting can change; an unknown id, a delivered entry or an unregistered
// channel leaves everything as it was.
void LocalNotificationService::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                           const std::string& channelId) {
    auto it = mNotifications.find(id);
    if (it == mNotifications.end() || it->second.delivered || !Channel(channelId)) return;
    it->second.received.notification = notification;
    it->second.received.channel = channelId;
}

void LocalNotificationService::CancelNotification(int id) { mNotifications.erase(id); }

void LocalNotificationService::CancelAllNotifications() { mNotifications.clear(); }

// Due entries are marked and copied first and the callback runs after the loop, so a handler may
// send or cancel notifications without disturbing the iteration. They go out in id order, not by
// fire time.
void LocalNotificationService::DeliverDue() {
    engine::DateTime now = engine::DateTime::Now();
    std::vector<ReceivedNotification> due;
    for (auto& [id, entry] : mNotifications) {
        if (entry.delivered || entry.received.notification.fireTime > now) continue;
        entry.delivered = true;
        due.push_back(entry.received);
    }
    for (const auto& received : due)
        if (OnNotificationReceived) OnNotificationReceived(received);
}

std::vector<ReceivedNotification> LocalNotificationService::Scheduled() const {
    std::vector<ReceivedNotification> scheduled;
    for (const auto& [id, entry] : mNotifications)
        if (!entry.delivered) scheduled.push_back(entry.received);
    return scheduled;
}

void LocalNotificationService::Reset() {
    mChannels.clear();
    mNotifications.clear();
    mLastIntent.reset();
    OnNotificationReceived = nullptr;
    // Ids start over, so an id kept from before the reset may later name another notification.
    mNextId = 1;
}
