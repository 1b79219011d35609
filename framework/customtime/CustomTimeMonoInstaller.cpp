/*
 * Registers the clock service as a single shared object, so its class and its interfaces resolve
 * to the same instance.
 */
#include "framework/customtime/CustomTimeMonoInstaller.h"

#include "framework/customtime/CustomTimeService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::CustomTime {

void CustomTimeMonoInstaller::InstallBindings() {
    Container().BindInterfacesAndSelfTo<CustomTimeService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::CustomTime
