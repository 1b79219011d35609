/*
 * Binds what the board screen's own container needs: the item cache with its view pool, the
 * context service that builds the screen, and the address of the item-chain dialog.
 */
#include "economy/merge/MergeContextMonoInstaller.h"

#include "board/merge/MergeContextService.h"
#include "economy/merge/ItemGroupViews.h"
#include "platform/di/DiContainer.h"
#include "platform/di/MemoryPool.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Merge {

void MergeContextMonoInstaller::InstallBindings() {
    auto& container = Container();
    container.BindInterfacesAndSelfTo<MergeCacheService>().AsSingle().WithArguments(CacheServiceConfig);
    // The condition limits this pool binding to the cache service, so other classes have to get
    // their item views through the cache.
    Platform::Di::BindMonoMemoryPool<MergeItemView::Pool, MergeItemView>(
        container, Platform::Di::MonoMemoryPoolSettings<MergeItemView>{ItemViewTemplate, ItemPoolRoot, 0})
        .WhenInjectedInto<MergeCacheService>();
    container.BindInterfacesTo<MergeContextService>().AsSingle().WithArguments(ViewTemplate, ViewRoot);
    Dialogs::ContainerExtensions::BindDialogAddress<ItemGroupDialogView>(container, ItemGroupDialog);
}

} // namespace Quillmoor::Fablegrove::Merge
