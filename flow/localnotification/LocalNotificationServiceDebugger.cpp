/*
 * Adds two debug options, an editable number of seconds and an action that schedules a test
 * notification that far ahead. The action goes through the service's delay overload, so the
 * service's own checks apply to it.
 */
#include "flow/localnotification/LocalNotificationServiceDebugger.h"

namespace Quillmoor::Fablegrove::LocalNotification {

void LocalNotificationServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    AddOption(&LocalNotificationServiceDebugger::FireTimeSeconds, &LocalNotificationServiceDebugger::SetFireTimeSeconds,
              "FireTime seconds");
    AddOption(&LocalNotificationServiceDebugger::TestLocalNotification, "Test local notification");
}

void LocalNotificationServiceDebugger::SetFireTimeSeconds(int seconds) {
    _fireTimeSeconds = seconds;
}

void LocalNotificationServiceDebugger::TestLocalNotification() {
    // Does nothing while there is no service. With the initial 10 seconds the notification is due
    // ten seconds from the game clock's now; zero or a negative number schedules nothing.
    if (Service()) {
        Service()->ScheduleNotification("Test title", "Test message",
                                        Platform::Core::TimeSpan::FromSeconds(_fireTimeSeconds));
    }
}

} // namespace Quillmoor::Fablegrove::LocalNotification
