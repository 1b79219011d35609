/*
 * Binds the lobby's state service as a single instance under the interfaces it declares, handing
 * it the stored configuration as an explicit argument while the container supplies the
 * constructor's other dependencies.
 */
#include "startup/meta/MetaInstaller.h"

#include "platform/di/DiContainer.h"
#include "board/scenario/IScenarioService.h"
#include "builder/builder/IBuilderModel.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudService.h"
#include "flow/swrve/ISwrveService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/audio/IAudioService.h"
#include "platform/di/Instantiator.h"
#include "economy/books/IBookModel.h"
#include "quests/books/IBookService.h"

namespace Quillmoor::Fablegrove::Meta {

void MetaInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.BindInterfacesTo<MetaStateService>().AsSingle().WithArguments(_metaStateConfig);
}

} // namespace Quillmoor::Fablegrove::Meta
