/*
 * Hands each notification handle its model and service through an injected Init method instead of
 * a constructor, so a derived handle has no constructor arguments to pass on. Model and Service
 * return null pointers until Init has run, so a derived class must not use them in its
 * constructor.
 */
#pragma once

#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::LocalNotification {

// Base of the handles that decide which notifications to schedule.
class ALocalNotificationHandle : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    void Init(std::shared_ptr<LocalNotificationModel> model, std::shared_ptr<LocalNotificationService> service) {
        _model = std::move(model);
        _service = std::move(service);
    }
    using InjectMethods = Platform::Di::Methods<&ALocalNotificationHandle::Init>;

    // Empty rather than pure, so a derived handle overrides only the one it needs.
    void Initialize() override {}
    void Dispose() override {}

protected:
    const std::shared_ptr<LocalNotificationModel>& Model() const { return _model; }
    const std::shared_ptr<LocalNotificationService>& Service() const { return _service; }

private:
    std::shared_ptr<LocalNotificationModel> _model;
    std::shared_ptr<LocalNotificationService> _service;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
