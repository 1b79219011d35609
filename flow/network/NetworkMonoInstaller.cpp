#include "flow/network/NetworkMonoInstaller.h"

#include "flow/network/ApiRequestService.h"
#include "flow/network/HttpRequestService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/IDialogService.h"

namespace Quillmoor::Fablegrove::Network {

void NetworkMonoInstaller::InstallCommonBindings() {
    Container().BindInterfacesTo<HttpRequestService>().AsSingle();
}

void NetworkMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<ApiRequestService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Network
