#pragma once

#include "flow/localnotification/ILocalNotificationNetworkService.h"
#include "flow/localnotification/LocalNotification.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::LocalNotification {

// The definitions from the text asset set on the installer; the only source, in production too. Answers
// at once; definitions that did not load answer as none.
class MockLocalNotificationNetworkService final
    : public Network::AMockConfigOnlyNetworkService<LocalNotificationConfig>,
      public ILocalNotificationNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<ILocalNotificationNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    Platform::Tasks::Task<GetLocalNotificationDataResponse> GetDataAsync() override;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
