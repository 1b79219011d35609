#pragma once

#include "flow/localnotification/LocalNotificationService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::LocalNotification {

class LocalNotificationServiceDebugger final
    : public Platform::Engine::ComponentT<LocalNotificationServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<LocalNotificationService>> {
public:
    std::string OptionCategory() const override { return "Local Notification"; }

    // How many seconds from now the test notification fires.
    int FireTimeSeconds() const { return _fireTimeSeconds; }
    void SetFireTimeSeconds(int seconds);
    // "Test title" / "Test message" on the default channel.
    void TestLocalNotification();

protected:
    void Start() override;

private:
    int _fireTimeSeconds = 10;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
