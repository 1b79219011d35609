#pragma once

#include "economy/hud/HudMode.h"
#include "flow/orchestration/AStateService.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Di {
class Instantiator;
}
namespace Platform::Engine {
class GameObject;
}
namespace Quillmoor::Fablegrove::Audio {
class IAudioService;
}
namespace Quillmoor::Fablegrove::Books {
class IBookModel;
class IBookService;
} // namespace Quillmoor::Fablegrove::Books
namespace Quillmoor::Fablegrove::Builder {
class IBuilderModel;
}
namespace Quillmoor::Fablegrove::Hud {
class HudModel;
class HudService;
} // namespace Quillmoor::Fablegrove::Hud
namespace Quillmoor::Fablegrove::Scenario {
class IScenarioService;
}
namespace Quillmoor::Fablegrove::Swrve {
class ISwrveService;
}

namespace Quillmoor::Fablegrove::Meta {

// The lobby: entering Meta loads the builder screen, the mini-game screen and the settings screen under
// the loading screen and reports the game as loaded; each lobby state shows its screen; entering the board
// loads the active book's board screen (never in under three seconds) and leaving it sends the board's
// operations; leaving Meta destroys and releases everything the lobby loaded.
class MetaStateService final : public Orchestration::AStateService {
public:
    struct Config {
        Platform::Assets::AssetReference BuilderTemplate;
        Platform::Assets::AssetReference GameScreenTemplate;
        Platform::Assets::AssetReference SettingsTemplate;
        // Parent of every lobby screen and of the board's screen.
        Platform::Engine::Ref<Platform::Engine::Transform> RootMeta;
        Platform::Audio::AudioClipPtr MusicMeta;
        Platform::Audio::AudioClipPtr SfxMergeToBuilder;
    };

    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, Platform::Di::Instantiator, Hud::HudService,
                                       Hud::HudModel, Books::IBookModel, Books::IBookService, Audio::IAudioService,
                                       Scenario::IScenarioService, Swrve::ISwrveService, Builder::IBuilderModel>;

    // Never shown sooner after the board's entry began.
    static constexpr std::int64_t MergeMinimumLoadMilliseconds = 3000;
    static constexpr const char* LobbyLoadEvent = "Lobby.Load";
    static constexpr const char* LobbyLoadRepeatEvent = "Lobby.Load.Repeat";

    MetaStateService(Config config, std::shared_ptr<Platform::Di::Instantiator> instantiator,
                     std::shared_ptr<Hud::HudService> hudService, std::shared_ptr<Hud::HudModel> hudModel,
                     std::shared_ptr<Books::IBookModel> bookModel, std::shared_ptr<Books::IBookService> bookService,
                     std::shared_ptr<Audio::IAudioService> audioService,
                     std::shared_ptr<Scenario::IScenarioService> scenarioService,
                     std::shared_ptr<Swrve::ISwrveService> swrveService,
                     std::shared_ptr<Builder::IBuilderModel> builderModel);

    void Initialize() override;
    void Dispose() override;

    Platform::Tasks::Task<> OnMetaEntryAsync(bool isFirstEntry, bool wasGameBonusLevel);
    void OnMetaExit();
    void OnBuilderEntry(bool wasMerge);
    void OnBuilderExit();
    void OnGameScreenEntry();
    void OnGameScreenExit();
    void OnSettingsEntry();
    void OnSettingsExit();
    Platform::Tasks::Task<> OnMergeEntryAsync();
    void OnMergeExit();
    Platform::Tasks::Task<> OnBookSwitchedAsync();
    Platform::Tasks::Task<> OnBookReloadedAsync();

    // The lobby's screens while Meta lasts, the board's once loaded; null otherwise.
    Platform::Engine::GameObject* BuilderView() const;
    Platform::Engine::GameObject* GameScreenView() const;
    Platform::Engine::GameObject* SettingsView() const;
    Platform::Engine::GameObject* MergeFieldContext() const;

protected:
    bool IsValidState(Orchestration::State state) const override { return state == Orchestration::State::Meta; }

private:
    // One loaded screen: the template's handle and the object made from it.
    struct LoadedView {
        std::optional<Platform::Assets::AssetHandle<Platform::Engine::GameObject>> Template;
        Platform::Engine::Ref<Platform::Engine::GameObject> Instance;
    };

    Platform::Tasks::Task<> MetaEntryAsync(bool isFirstEntry, bool wasGameBonusLevel);
    Platform::Tasks::Task<> LoadLobbyViewAsync(std::string address, LoadedView* view);
    Platform::Tasks::Task<> MergeEntryAsync();
    Platform::Tasks::Task<> MergeEntryStepsAsync();
    Platform::Tasks::Task<> LoadMergeFieldContextAsync();
    Platform::Tasks::Task<Platform::Assets::AssetHandle<Platform::Engine::GameObject>>
    LoadTemplateAsync(std::string address);
    Platform::Tasks::Task<> SwitchToActiveBookAsync();
    void ReportOpened(const char* eventName, bool withGameState);
    void SendBoardEvent(const char* eventName, bool withLoadTime);
    static void SetActive(const LoadedView& view, bool active);
    static void DestroyView(LoadedView& view);
    std::string LoadTimeText() const;

    // The HUD's mode for each lobby screen, and the bottom HUD, which lives from the Meta entry to its exit.
    void SetHudMode(Hud::HudMode mode);
    Platform::Tasks::Task<> LoadBottomHudAsync();
    void ReleaseBottomHud();

    Log _log;
    Config _config;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    std::shared_ptr<Hud::HudService> _hudService;
    std::shared_ptr<Hud::HudModel> _hudModel;
    std::shared_ptr<Books::IBookModel> _bookModel;
    std::shared_ptr<Books::IBookService> _bookService;
    std::shared_ptr<Audio::IAudioService> _audioService;
    std::shared_ptr<Scenario::IScenarioService> _scenarioService;
    std::shared_ptr<Swrve::ISwrveService> _swrveService;
    std::shared_ptr<Builder::IBuilderModel> _builderModel;
    LoadedView _builderView;
    LoadedView _gameScreenView;
    LoadedView _settingsView;
    LoadedView _mergeFieldContext;
    std::optional<std::string> _mergeFieldContextAddress;
    std::optional<std::string> _currentLocationId;
    bool _wasGameBonusLevel = false;
    std::vector<Platform::Core::Subscription> _subscriptions;
    Platform::Core::Subscription _unsubscribeOnDispose;
};

} // namespace Quillmoor::Fablegrove::Meta
