#pragma once

#include "economy/tutorial/ITutorialService.h"
#include "economy/tutorial/TutorialType.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetReference.h"
#include "platform/core/Event.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial {

// The tutorial's steps: which are completed (kept under "TutorialCompletedSteps" in the order of
// completion), which are on display, and the catalogue of the views that show them. When a step shows and
// when it completes is for its users to say (the builder screen, the star panel, the drop machine, the
// board's step rules); showing a step places a copy of its template under its parent, hiding it destroys
// that copy. A completed step never shows again, apart from a reset from the debug panel.
class TutorialService final : public Common::AService, public ITutorialService {
public:
    static constexpr const char* CompletedStepsKey = "TutorialCompletedSteps";

    // The step catalogue: one entry per step shown through the service.
    class Config {
    public:
        struct Entry {
            TutorialType Type = TutorialType::GameRules;
            // The step's view template.
            Platform::Assets::AssetReference Asset;
            // Where the view goes; none: the scene's root.
            Platform::Engine::Ref<Platform::Engine::Transform> Root;
        };

        Config() = default;
        explicit Config(std::vector<Entry> steps) : _steps(std::move(steps)) {}

        // Logs "Failed to find entry for tutorial: " with the step when it has no entry, and "Empty entry for
        // tutorial: " when its entry names no template.
        bool TryGetEntry(TutorialType step, const Entry*& entry) const;
        // The entry's template and parent (none without an entry); true when there is a template.
        bool TryGetAsset(TutorialType step, const Platform::Assets::AssetReference*& asset) const;
        bool TryGetAsset(TutorialType step, const Platform::Assets::AssetReference*& asset,
                         Platform::Engine::Transform*& root) const;

        const std::vector<Entry>& Steps() const noexcept { return _steps; }

    private:
        std::vector<Entry> _steps;
        // Positions in the steps, built at the first lookup; the first entry of a step wins.
        mutable std::optional<std::map<TutorialType, std::size_t>> _map;
    };

    using Interfaces = Platform::Di::Types<ITutorialService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, Common::ILocalStorage, Platform::Di::Instantiator>;

    TutorialService(Config config, std::shared_ptr<Common::ILocalStorage> localStorage,
                    std::shared_ptr<Platform::Di::Instantiator> instantiator);

    // The step just completed.
    Platform::Core::Event<TutorialType> StepCompleted;

    // Reads the completed steps. A stored value that is not a list of steps is logged, and the tutorial
    // starts with none completed.
    void Initialize() override;

    bool TryShowStep(TutorialType step) override;
    bool IsStepCompleted(TutorialType step) const override;
    bool IsStepVisible(TutorialType step) const override;
    void HideStep(TutorialType step) override;
    void CompleteStep(TutorialType step) override;

    // Forgets that the step (every step without one) was completed and saves; views on display stay.
    void ResetState(std::optional<TutorialType> step = std::nullopt);

    const std::vector<TutorialType>& CompletedSteps() const noexcept { return _completedSteps; }
    // The view of a step on display; null while its template loads and for a step not shown.
    Platform::Engine::GameObject* StepView(TutorialType step) const;

private:
    // A step on display: its view once the template has been placed, and the load made for this showing.
    // Each showing has its own number, so a load that ends after its step was hidden (or hidden and shown
    // anew) knows it is out of date.
    struct DisplayedStep {
        std::uint64_t showing = 0;
        Platform::Engine::Ref<Platform::Engine::GameObject> view;
        std::shared_ptr<Platform::Assets::AssetReference> asset;
    };

    Platform::Tasks::Task<> ShowStepAsync(TutorialType step);
    void SaveCompletedSteps();

    Log _log;
    std::map<TutorialType, DisplayedStep> _displayedSteps;
    std::vector<TutorialType> _completedSteps;
    std::uint64_t _lastShowing = 0;
    Config _config;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
};

} // namespace Quillmoor::Fablegrove::Tutorial
