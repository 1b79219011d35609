#include "framework/customtime/CustomTimeMonoInstaller.h"

#include "framework/customtime/CustomTimeService.h"

namespace Quillmoor::Fablegrove::CustomTime {

void CustomTimeMonoInstaller::InstallBindings() {
    Container().BindInterfacesAndSelfTo<CustomTimeService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::CustomTime
