/*
 * Plays the device's side in memory and keeps its records public, so a test can read what was
 * asked of it. Sending fills sent and scheduled; Deliver moves an id on to displayed and raises
 * the event, with no clock involved. No method removes from sent, so a notification's content can
 * still be looked up after it was cancelled or shown.
 */
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/notifications/NotificationCentre.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Platform::Notifications {

// An in-memory notification centre for tests: records every call, keeps what is scheduled and shown, and
// delivers or fails on demand.
class FakeNotificationCentre final : public INotificationCentre {
public:
    struct Sent {
        std::int32_t Id = 0;
        std::string ChannelId;
        Notification Content;
    };

    void RegisterChannel(const NotificationChannel& channel) override { channels[channel.Id] = channel; }
    std::int32_t SendNotification(const Notification& notification, const std::string& channelId) override {
        // Refuses before an id is drawn, so a failed send leaves nextId and the lists as they
        // were.
        if (failSending) {
            throw Core::InvalidOperationException("The notification centre refused the notification");
        }
        sent.push_back({nextId++, channelId, notification});
        scheduled.push_back(sent.back().Id);
        return sent.back().Id;
    }
    void CancelScheduledNotification(std::int32_t id) override {
        // Noted even when the id is not scheduled; cancelling all only counts and adds no ids
        // here.
        cancelled.push_back(id);
        std::erase(scheduled, id);
    }
    void CancelAllScheduledNotifications() override {
        ++cancelAllCount;
        scheduled.clear();
    }
    void CancelDisplayedNotification(std::int32_t id) override {
        dismissed.push_back(id);
        std::erase(displayed, id);
    }
    void CancelAllDisplayedNotifications() override {
        ++dismissAllCount;
        displayed.clear();
    }

    // The centre's side: a scheduled notification comes due and is shown.
    void Deliver(std::int32_t id) {
        // FireTime is not consulted. An id that was never sent lands in displayed but raises no
        // event.
        std::erase(scheduled, id);
        displayed.push_back(id);
        for (const auto& one : sent) {
            if (one.Id == id) {
                NotificationReceived.Raise(id, one.ChannelId);
            }
        }
    }

    // The pointer leads into sent, so it may dangle once another send makes the vector grow.
    const Sent* Find(std::int32_t id) const {
        const auto found = std::find_if(sent.begin(), sent.end(), [id](const Sent& one) { return one.Id == id; });
        return found == sent.end() ? nullptr : &*found;
    }

    std::map<std::string, NotificationChannel> channels;
    std::vector<Sent> sent;
    std::vector<std::int32_t> scheduled;
    std::vector<std::int32_t> displayed;
    std::vector<std::int32_t> cancelled;
    std::vector<std::int32_t> dismissed;
    int cancelAllCount = 0;
    int dismissAllCount = 0;
    bool failSending = false;
    std::int32_t nextId = 101;
};

} // namespace Platform::Notifications
