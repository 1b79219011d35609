/*
 * Binds one MockGameContainer under both container interfaces, so game and views share the same
 * registered machine.
 */
#include "games/common/MockGameMonoInstaller.h"

#include "games/common/MockGameContainer.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Games::Common {

void MockGameMonoInstaller::InstallBindings() {
    Container().BindInterfacesTo<MockGameContainer>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Games::Common
