/*
 * Binds one HTTP service under its interfaces for all contexts, and one game-server client for
 * production, also under its own class.
 */
#include "flow/network/NetworkMonoInstaller.h"

#include "flow/environment/EnvironmentConfig.h"
#include "flow/network/ApiRequestService.h"
#include "flow/network/HttpRequestService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/IDialogService.h"

namespace Quillmoor::Fablegrove::Network {

void NetworkMonoInstaller::InstallCommonBindings() {
    Container().BindInterfacesTo<HttpRequestService>().AsSingle();
}

void NetworkMonoInstaller::InstallProductionBindings() {
    // The client gets ApiEndpoint itself, wrapped as an EndpointSource, rather than an address
    // read during installation.
    Container().BindInterfacesAndSelfTo<ApiRequestService>().AsSingle().WithArguments(
        ApiRequestService::EndpointSource(&Environment::EnvironmentConfig::ApiEndpoint));
}

} // namespace Quillmoor::Fablegrove::Network
