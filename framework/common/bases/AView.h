#pragma once

#include "framework/analytics/IAnalyticsService.h"
#include "framework/audio/IAudioService.h"
#include "framework/logging/Log.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/TaskScope.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// Base of the scene views that need the audio service, analytics, the instantiator or a destroy token.
// Concrete views derive through Platform::Engine::ComponentT<MyView, AView>. The token exists from
// construction and ends when the object is destroyed; every flow the view starts takes it. Member
// coroutines of the view are started through Scope(), which ends right after the token: a coroutine still
// suspended then is torn down, so none resumes into a destroyed view.
class AView : public Platform::Engine::Component {
public:
    AView() = default;

    void Init(Platform::Di::Optional<Audio::IAudioService> audioService,
              std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
              std::shared_ptr<Platform::Di::Instantiator> instantiator);
    using InjectMethods = Platform::Di::Methods<&AView::Init>;

    Platform::Tasks::CancellationToken CancelOnDestroy() const { return _destroySource.Token(); }
    ~AView() override;

    static const Log& GetLog();

    const std::shared_ptr<Audio::IAudioService>& AudioService() const { return _audioService; }
    const std::shared_ptr<Analytics::IAnalyticsService>& AnalyticsService() const { return _analyticsService; }
    const std::shared_ptr<Platform::Di::Instantiator>& Instantiator() const { return _instantiator; }

protected:
    // Overrides call the base first.
    void Start() override {}
    void OnDestroy() override;

    Platform::Tasks::TaskScope& Scope() noexcept { return _scope; }

    // Grows `views` to `count` by cloning views[0] through the instantiator (so copies are injected),
    // deactivates the extra ones and activates the first `count`. Growing an empty list logs an error.
    template <class T>
    void ValidateViewsCount(std::vector<Platform::Engine::Ref<T>>& views, int count,
                            const std::function<void(T&, int)>& doOnInstantiation = {}, int zeroPadding = 2);

private:
    std::shared_ptr<Audio::IAudioService> _audioService;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    // A copy made from a template gets its own token and scope.
    Platform::Engine::PerInstance<Platform::Tasks::CancellationTokenSource> _destroySource;
    Platform::Engine::PerInstance<Platform::Tasks::TaskScope> _scope;
};

} // namespace Quillmoor::Fablegrove::Common

#include "framework/common/extensions/ViewExtentions.h"

namespace Quillmoor::Fablegrove::Common {
template <class T>
void AView::ValidateViewsCount(std::vector<Platform::Engine::Ref<T>>& views, int count,
                               const std::function<void(T&, int)>& doOnInstantiation, int zeroPadding) {
    auto instantiator = _instantiator;
    ViewExtentions::ValidateViewsCount<T>(
        views, count,
        [instantiator](const T& original, Platform::Engine::Transform* parent) -> T& {
            if (instantiator) {
                return instantiator->InstantiatePrefabForComponent(original, parent);
            }
            return Platform::Engine::Templates::Instantiate(original, parent);
        },
        doOnInstantiation, zeroPadding);
}
} // namespace Quillmoor::Fablegrove::Common
