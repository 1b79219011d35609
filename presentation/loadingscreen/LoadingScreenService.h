#pragma once

#include "framework/logging/Log.h"
#include "platform/core/DateTime.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/TaskScope.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"
#include "presentation/loadingscreen/LoadingScreenView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LoadingScreen {

// One full-screen loading screen for nested show and hide requests: the screen stays up from the first
// show to the hide that closes the last open request, and shows the highest kind asked for meanwhile.
class LoadingScreenService final : public ILoadingScreenService {
public:
    struct Entry {
        LoadingScreenType Type = LoadingScreenType::Default;
        // An object template of the engine's registry: Show must put the screen up within the call.
        std::string TemplateAddress;
    };

    struct Config {
        std::vector<Entry> LoadingScreens;
        Platform::Engine::Ref<Platform::Engine::Transform> LoadingScreenRoot;
        bool ShowPreloader = true;

        // The non-empty template address configured for the kind.
        std::optional<std::string> TryGetTemplate(LoadingScreenType type);

    private:
        std::optional<std::map<LoadingScreenType, std::string>> _map;
    };

    using Interfaces = Platform::Di::Types<ILoadingScreenService>;
    using Inject = Platform::Di::Types<Platform::Di::Instantiator, Platform::Di::Arg<Config>>;
    using Clock = std::function<Platform::Core::DateTime()>;

    LoadingScreenService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config);
    // The clock behind the load times (the system's UTC clock unless replaced).
    LoadingScreenService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config, Clock clock);

    Platform::Core::TimeSpan LoadTime() const override;
    void Show(LoadingScreenType type, const std::optional<std::string>& text = std::nullopt) override;
    void Hide() override;
    void ResetShowCount() override;
    void SetProgress(float normalizedProgress) override;
    // Hides after `seconds` of wall-clock time.
    void HideDelayed(float seconds);

    int ShowCount() const noexcept { return _showCount; }
    std::optional<LoadingScreenType> ActiveType() const noexcept { return _activeType; }
    LoadingScreenView* Instance() const { return _instance.Get(); }

private:
    void Clear();
    Platform::Tasks::Task<> HideDelayedAsync(std::int64_t milliseconds);

    Log _log;
    Config _config;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    Clock _clock;
    Platform::Engine::Ref<LoadingScreenView> _instance;
    std::optional<LoadingScreenType> _activeType;
    int _showCount = 0;
    Platform::Core::DateTime _loadStartTime;
    // Zero while the current load has not finished.
    Platform::Core::DateTime _loadFinishTime;
    // Last: a delayed hide still waiting is torn down before the rest of the service goes.
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::LoadingScreen
