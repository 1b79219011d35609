#pragma once

#include "board/merge/MergeCacheService.h"
#include "board/merge/MergeItemView.h"
#include "platform/assets/AssetReference.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Quillmoor::Fablegrove::Merge {

// The installer of the board screen's own context: the asset cache with the pool of board item views (the
// pool serves the cache alone), the screen's context service, which makes the views from the view template
// under the view root, and the item-chain dialog, which can be opened only from the board screen.
class MergeContextMonoInstaller final
    : public Platform::Engine::ComponentT<MergeContextMonoInstaller, Platform::Di::MonoInstaller> {
public:
    // Set by whoever builds the board screen.
    MergeCacheService::Config CacheServiceConfig;
    Platform::Engine::Ref<MergeItemView> ItemViewTemplate;
    Platform::Engine::Ref<Platform::Engine::Transform> ItemPoolRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> ViewTemplate;
    Platform::Engine::Ref<Platform::Engine::Transform> ViewRoot;
    Platform::Assets::AssetReference ItemGroupDialog;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Merge
