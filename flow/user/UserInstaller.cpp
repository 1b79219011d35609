/*
 * Registers the profile's network service, model and service, each as a single instance. The
 * network service is bound by its interfaces only, so users depend on IUserNetworkService and not
 * on the concrete class.
 */
#include "flow/user/UserInstaller.h"

#include "flow/user/UserModel.h"
#include "flow/user/UserNetworkService.h"
#include "flow/user/UserService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::User {

void UserInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.BindInterfacesTo<UserNetworkService>().AsSingle();
    container.BindInterfacesAndSelfTo<UserModel>().AsSingle();
    container.BindInterfacesAndSelfTo<UserService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::User
