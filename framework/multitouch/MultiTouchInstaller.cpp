/*
 * Binds one shared MultiTouchService under its listed interfaces and passes the installer's flag
 * to its constructor, where it becomes the switch's starting value.
 */
#include "framework/multitouch/MultiTouchInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "framework/multitouch/MultiTouchService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::MultiTouch {

void MultiTouchInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.BindInterfacesTo<MultiTouchService>().AsSingle().WithArguments(_multiTouchEnabled);
}

} // namespace Quillmoor::Fablegrove::MultiTouch
