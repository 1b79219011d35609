/*
 * Drives the lobby by turning orchestration signals into loaded, shown, hidden and destroyed
 * screens, with the matching HUD modes, music and analytics. Meta entry loads the three lobby
 * screens and the bottom HUD, leaving the screens inactive; the state handlers then switch them on
 * and off. The board is loaded on its first merge entry, kept hidden between visits and replaced
 * when the active book names another asset. Loading passes through LoadLobbyViewAsync and release
 * through DestroyView, with a LoadedView holding both the template's handle and the instance. Meta
 * exit and Dispose give everything back.
 */
#include "startup/meta/MetaStateService.h"

#include "board/scenario/IScenarioService.h"
#include "builder/builder/BuilderView.h"
#include "builder/builder/IBuilderModel.h"
#include "builder/builder/ILocation.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudService.h"
#include "flow/swrve/ISwrveService.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/json/EnumNames.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/Waits.h"
#include "economy/books/IBookModel.h"
#include "quests/books/IBookService.h"

#include <cstdio>

namespace Quillmoor::Fablegrove::Meta {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using LoadingScreen::LoadingScreenType;
using Platform::Assets::AssetHandle;
using Platform::Engine::GameObject;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {
// Sent without values: the analytics core fills them from the live statistics.
constexpr const char* LiveCurrencyKeys[] = {AnalyticsDataKeys::Hard, AnalyticsDataKeys::Energy, AnalyticsDataKeys::Star,
                                            AnalyticsDataKeys::Token, AnalyticsDataKeys::Dust};
constexpr const char* BuilderStatisticKeys[] = {AnalyticsDataKeys::Location, AnalyticsDataKeys::Milestone,
                                                AnalyticsDataKeys::Blocks};
} // namespace

MetaStateService::MetaStateService(Config config, std::shared_ptr<Platform::Di::Instantiator> instantiator,
                                   std::shared_ptr<Hud::HudService> hudService,
                                   std::shared_ptr<Hud::HudModel> hudModel,
                                   std::shared_ptr<Books::IBookModel> bookModel,
                                   std::shared_ptr<Books::IBookService> bookService,
                                   std::shared_ptr<Audio::IAudioService> audioService,
                                   std::shared_ptr<Scenario::IScenarioService> scenarioService,
                                   std::shared_ptr<Swrve::ISwrveService> swrveService,
                                   std::shared_ptr<Builder::IBuilderModel> builderModel)
    : _log(LogManager::GetLogger(LogChannels::Orchestration)), _config(std::move(config)),
      _instantiator(std::move(instantiator)), _hudService(std::move(hudService)), _hudModel(std::move(hudModel)),
      _bookModel(std::move(bookModel)), _bookService(std::move(bookService)),
      _audioService(std::move(audioService)), _scenarioService(std::move(scenarioService)),
      _swrveService(std::move(swrveService)), _builderModel(std::move(builderModel)) {}

// Every handler captures this, so the subscriptions must not outlive the service; the vector holds
// them until its token is cancelled. Handlers for the Async signals return their task to the
// signal, the others finish their work within the call.
void MetaStateService::Initialize() {
    AStateService::Initialize();
    auto& orchestration = *OrchestrationService();
    _subscriptions.push_back(orchestration.MetaEntryAsync.Subscribe(
        [this](bool isFirstEntry, bool wasGameBonusLevel) { return OnMetaEntryAsync(isFirstEntry, wasGameBonusLevel); }));
    _subscriptions.push_back(orchestration.MetaExit.Subscribe([this] { OnMetaExit(); }));
    _subscriptions.push_back(orchestration.BuilderEntry.Subscribe([this](bool wasMerge) { OnBuilderEntry(wasMerge); }));
    _subscriptions.push_back(orchestration.BuilderExit.Subscribe([this] { OnBuilderExit(); }));
    _subscriptions.push_back(orchestration.GameScreenEntry.Subscribe([this] { OnGameScreenEntry(); }));
    _subscriptions.push_back(orchestration.GameScreenExit.Subscribe([this] { OnGameScreenExit(); }));
    _subscriptions.push_back(orchestration.MergeEntryAsync.Subscribe([this] { return OnMergeEntryAsync(); }));
    _subscriptions.push_back(orchestration.MergeExit.Subscribe([this] { OnMergeExit(); }));
    _subscriptions.push_back(orchestration.SettingsEntry.Subscribe([this] { OnSettingsEntry(); }));
    _subscriptions.push_back(orchestration.SettingsExit.Subscribe([this] { OnSettingsExit(); }));
    _subscriptions.push_back(_scenarioService->BookReloadedAsync.Subscribe([this] { return OnBookReloadedAsync(); }));
    _subscriptions.push_back(_bookService->BookSwitchedAsync.Subscribe([this] { return OnBookSwitchedAsync(); }));
    // Cancelling the service's token drops every subscription at once, so no signal reaches a
    // service that is being shut down.
    _unsubscribeOnDispose = CancelWithService().Register([this] { _subscriptions.clear(); });
}

// Running this after OnMetaExit does no harm to the views: DestroyView has already emptied them
// and finds nothing to destroy or release.
void MetaStateService::Dispose() {
    AStateService::Dispose();
    // A lobby left up when its scene goes (the game's end) still gives back what it loaded.
    DestroyView(_mergeFieldContext);
    DestroyView(_builderView);
    DestroyView(_gameScreenView);
    DestroyView(_settingsView);
    ReleaseBottomHud();
}

GameObject* MetaStateService::BuilderView() const {
    return _builderView.Instance.Get();
}
GameObject* MetaStateService::GameScreenView() const {
    return _gameScreenView.Instance.Get();
}
GameObject* MetaStateService::SettingsView() const {
    return _settingsView.Instance.Get();
}
GameObject* MetaStateService::MergeFieldContext() const {
    return _mergeFieldContext.Instance.Get();
}

Task<> MetaStateService::OnMetaEntryAsync(bool isFirstEntry, bool wasGameBonusLevel) {
    return Scope().Start(&MetaStateService::MetaEntryAsync, this, isFirstEntry, wasGameBonusLevel);
}

// Loads everything behind the loading screen, then reports the load, hides the screen and starts
// the music. No screen is visible yet when this ends; the entry handler of the next state
// activates its own.
Task<> MetaStateService::MetaEntryAsync(bool isFirstEntry, bool wasGameBonusLevel) {
    // Kept for MergeEntryAsync, which must know whether this entry left its loading screen up.
    _wasGameBonusLevel = wasGameBonusLevel;
    LoadingScreenService()->Show(LoadingScreenType::Default);
    auto builder = Scope().Start(&MetaStateService::LoadLobbyViewAsync, this, _config.BuilderTemplate.Address(),
                                 &_builderView);
    auto games = Scope().Start(&MetaStateService::LoadLobbyViewAsync, this, _config.GameScreenTemplate.Address(),
                               &_gameScreenView);
    auto settings = Scope().Start(&MetaStateService::LoadLobbyViewAsync, this, _config.SettingsTemplate.Address(),
                                  &_settingsView);
    auto bottomHud = LoadBottomHudAsync();
    // All four loads are started before any is awaited, so they can overlap and the wait is not
    // the sum of them. The view pointers given to them point at members of this service, which
    // must stay in place until the loads end.
    std::vector<Task<>> loads{builder, games, settings, bottomHud};
    auto loaded = Platform::Tasks::WhenAll(loads, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await loaded;

    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::LoadTime, LoadTimeText());
    // The first entry counts as the start of the app and also carries the currency balances; later
    // entries report the main scene with the load time alone.
    if (isFirstEntry) {
        _swrveService->SendCustomEvent(LobbyLoadEvent, std::nullopt);
        for (const char* currency : LiveCurrencyKeys) {
            properties.insert_or_assign(currency, Analytics::AnalyticsValue());
        }
        AnalyticsService()->SendEvent(AnalyticsEventNames::AppLoaded, properties);
    } else {
        _swrveService->SendCustomEvent(LobbyLoadRepeatEvent, std::nullopt);
        AnalyticsService()->SendEvent(AnalyticsEventNames::MainSceneLoaded, properties);
    }
    // After a bonus level the screen stays up, so the Show above is answered only in
    // MergeEntryAsync, which then calls Hide a second time.
    if (!wasGameBonusLevel) {
        LoadingScreenService()->Hide();
    }
    _audioService->PlayMusic(_config.MusicMeta);
}

namespace {
using LoadedTemplate = std::shared_ptr<std::optional<AssetHandle<GameObject>>>;

// Turns a load that yields a handle into a plain Task<>, the shape the retry helper repeats, by
// putting the result into a shared box. As a free function it keeps its arguments in the
// coroutine's own frame, whereas a coroutine lambda's captures would go with the lambda object.
Task<> KeepLoadedAsync(Task<AssetHandle<GameObject>> load, LoadedTemplate into) {
    *into = co_await load;
}
} // namespace

// Loads a template with retries and growing pauses. Each attempt calls the lambda anew and so
// starts a fresh load, while the box is shared by all attempts and stays empty until one succeeds.
Task<AssetHandle<GameObject>> MetaStateService::LoadTemplateAsync(std::string address) {
    auto loaded = std::make_shared<std::optional<AssetHandle<GameObject>>>();
    const auto token = CancelWithService();
    std::function<Task<>()> load = [address, token, loaded] {
        return KeepLoadedAsync(Platform::Assets::Addressables::LoadAssetAsync<GameObject>(address, token), loaded);
    };
    auto retries = Common::ExpBackoffTools::RetryWithExpBackoffAsync(std::move(load),
                                                                     Common::ExpBackoffTools::MaxRetriesCount, token);
    co_await retries;
    // Reached only when the wait above did not throw. The double dereference relies on that: a
    // successful attempt has run KeepLoadedAsync to its end and filled the box.
    co_return std::move(**loaded);
}

// Fills the view in two steps, the template's handle first and the instance second. If
// instantiating throws, the handle is already in the view, so DestroyView can still release it.
Task<> MetaStateService::LoadLobbyViewAsync(std::string address, LoadedView* view) {
    auto load = Scope().Start(&MetaStateService::LoadTemplateAsync, this, std::move(address));
    view->Template = co_await load;
    auto& instance = _instantiator->InstantiatePrefab(*view->Template->Result(), _config.RootMeta.Get());
    view->Instance = &instance;
    // Screens start hidden, since several are loaded at once and only the current state's screen
    // should be seen.
    instance.SetActive(false);
    // The home screen shows its location before the loading screen goes.
    if (auto* builder = instance.GetComponent<Builder::BuilderView>()) {
        auto location = builder->LoadCurrentLocationAsync(CancelWithService());
        co_await location;
    }
}

// Unlike OnMergeExit, which only hides the board, this destroys it and forgets its address, so the
// next Meta entry starts with no board. The remembered location id stays until a builder entry
// replaces it.
void MetaStateService::OnMetaExit() {
    DestroyView(_mergeFieldContext);
    _mergeFieldContextAddress.reset();
    DestroyView(_builderView);
    DestroyView(_gameScreenView);
    DestroyView(_settingsView);
    _audioService->StopMusic();
    ReleaseBottomHud();
}

void MetaStateService::OnBuilderEntry(bool wasMerge) {
    SetHudMode(Hud::HudMode::Home);
    // This id is the baseline that LoadMergeFieldContextAsync compares with later. If the builder
    // is entered at location "a" and the model has moved on to "b" by the next board entry, the
    // book is switched anew. Without a current location the earlier id is kept.
    if (const auto location = _builderModel->CurrentLocation()) {
        _currentLocationId = location->Id();
    }
    SetActive(_builderView, true);
    if (wasMerge) {
        _audioService->PlayOneShot(_config.SfxMergeToBuilder);
        _swrveService->SendCustomEvent(LobbyLoadRepeatEvent, std::nullopt);
    }
}

void MetaStateService::OnBuilderExit() {
    SetActive(_builderView, false);
}

void MetaStateService::OnGameScreenEntry() {
    ReportOpened(AnalyticsEventNames::AdventureOpened, false);
    SetHudMode(Hud::HudMode::Adventure);
    SetActive(_gameScreenView, true);
}

void MetaStateService::OnGameScreenExit() {
    SetActive(_gameScreenView, false);
}

void MetaStateService::OnSettingsEntry() {
    ReportOpened(AnalyticsEventNames::SettingsOpened, true);
    SetHudMode(Hud::HudMode::Settings);
    SetActive(_settingsView, true);
}

void MetaStateService::OnSettingsExit() {
    SetActive(_settingsView, false);
}

// Writes the active state into the shared statistics before sending, because an event key without
// a value is filled from there. With withGameState the event itself carries that key, as for the
// settings; the adventure event only refreshes the statistics.
void MetaStateService::ReportOpened(const char* eventName, bool withGameState) {
    const auto& analytics = AnalyticsService();
    analytics->Stats().insert_or_assign(AnalyticsDataKeys::GameState,
                                        std::string(Platform::Json::EnumToString(OrchestrationService()->ActiveState())));
    AnalyticsProperties properties;
    if (withGameState) {
        properties.insert_or_assign(AnalyticsDataKeys::GameState, Analytics::AnalyticsValue());
    }
    analytics->SendEvent(eventName, properties);
}

// Adds the builder's statistics as keys without values, to be filled in on sending. The load time
// goes only with the event that reports the board as loaded, not with the ones for loading and
// leaving.
void MetaStateService::SendBoardEvent(const char* eventName, bool withLoadTime) {
    AnalyticsProperties properties;
    if (withLoadTime) {
        properties.insert_or_assign(AnalyticsDataKeys::LoadTime, LoadTimeText());
    }
    for (const char* key : BuilderStatisticKeys) {
        properties.insert_or_assign(key, Analytics::AnalyticsValue());
    }
    AnalyticsService()->SendEvent(eventName, properties);
}

Task<> MetaStateService::OnMergeEntryAsync() {
    return Scope().Start(&MetaStateService::MergeEntryAsync, this);
}

// Wraps the actual steps so that the loading screen goes whether they succeed or fail, and passes
// a failure on to the caller afterwards.
Task<> MetaStateService::MergeEntryAsync() {
    AnalyticsService()->Stats().insert_or_assign(
        AnalyticsDataKeys::GameState, std::string(Platform::Json::EnumToString(OrchestrationService()->ActiveState())));
    SendBoardEvent(AnalyticsEventNames::MergeLoading, false);
    auto steps = Scope().Start(&MetaStateService::MergeEntryStepsAsync, this);
    // Awaiting the outcome instead of the task keeps a failure from throwing here, which would
    // skip the Hide calls below.
    const auto outcome = co_await Outcome(steps);
    if (outcome.IsFaulted()) {
        AnalyticsProperties properties;
        properties.insert_or_assign(AnalyticsDataKeys::Error, Platform::Core::ExceptionMessage(outcome.Error()));
        AnalyticsService()->SendEvent(AnalyticsEventNames::MergeLoadFailed, properties);
    }
    LoadingScreenService()->Hide();
    // The first Hide answers the entrance screen shown by the steps, this one the default screen
    // that MetaEntryAsync left up after a bonus level.
    if (_wasGameBonusLevel) {
        LoadingScreenService()->Hide();
    }
    // Rethrown last, after reporting and hiding, so the signal's caller still learns that the
    // board did not load.
    if (outcome.Error()) {
        std::rethrow_exception(outcome.Error());
    }
}

Task<> MetaStateService::MergeEntryStepsAsync() {
    LoadingScreenService()->Show(LoadingScreenType::Entrance);
    SetHudMode(Hud::HudMode::Merge);
    // Awaited before the board's load, which may switch the book, so the forced flush is over by
    // then.
    auto flush = _scenarioService->ForceFlushAllAsync({});
    co_await flush;
    auto board = Scope().Start(&MetaStateService::LoadMergeFieldContextAsync, this);
    // Runs beside the load, not after it: a load of 1200 ms is shown after 3000 ms, one of 4500 ms
    // after 4500 ms. The flush above comes on top, as the delay starts only once it is done.
    auto minimum = Platform::Tasks::Delay(MergeMinimumLoadMilliseconds, CancelWithService());
    std::vector<Task<>> both{board, minimum};
    auto shown = Platform::Tasks::WhenAll(both, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await shown;
    // Needed for a new board, which loads inactive, and for a kept one, which OnMergeExit has
    // hidden.
    SetActive(_mergeFieldContext, true);
    SendBoardEvent(AnalyticsEventNames::MergeLoaded, true);
}

// Makes sure that _mergeFieldContext holds the active book's board, reusing the present one when
// it fits. The board is left inactive for the caller to show.
Task<> MetaStateService::LoadMergeFieldContextAsync() {
    const auto location = _builderModel->CurrentLocation();
    if (_currentLocationId && location && *_currentLocationId != location->Id()) {
        // A location was finished since the builder was entered: the server sends the active book anew.
        auto reload = Scope().Start(&MetaStateService::SwitchToActiveBookAsync, this);
        co_await reload;
    }
    // Read after the possible switch above, so the address belongs to the book that is active now.
    // Having none throws, which MergeEntryAsync reports as a failed load.
    const auto activeBook = _bookModel->ActiveBook();
    if (!activeBook) {
        throw Platform::Core::InvalidOperationException("There is no active book to show the board of");
    }
    const auto address = activeBook->MergeScreenAsset();
    // Both checks matter: the address is stored before the load, so after a load that failed
    // before making an instance it matches although there is no board, and the next entry must try
    // again.
    if (_mergeFieldContextAddress == address && _mergeFieldContext.Instance) {
        co_return;
    }
    // The view has room for one handle and one instance, and loading overwrites both, so the old
    // board has to be given back first.
    DestroyView(_mergeFieldContext);
    _mergeFieldContextAddress = address;
    auto load = Scope().Start(&MetaStateService::LoadLobbyViewAsync, this, address, &_mergeFieldContext);
    co_await load;
}

// Sends the board's operations and hides the board without destroying it, which lets the next
// entry with the same asset skip the load.
void MetaStateService::OnMergeExit() {
    SendBoardEvent(AnalyticsEventNames::MergeExited, false);
    _scenarioService->Flush(true);
    SetActive(_mergeFieldContext, false);
}

Task<> MetaStateService::OnBookSwitchedAsync() {
    return _scenarioService->ForceFlushAllAsync({});
}

Task<> MetaStateService::OnBookReloadedAsync() {
    return Scope().Start(&MetaStateService::SwitchToActiveBookAsync, this);
}

// Serves both the reload signal and the board's load. No active book simply ends it here; it is
// LoadMergeFieldContextAsync that treats that as an error.
Task<> MetaStateService::SwitchToActiveBookAsync() {
    const auto activeBook = _bookModel->ActiveBook();
    if (!activeBook) {
        co_return;
    }
    auto switching = _bookService->SwitchBookAsync(activeBook->Id(), CancelWithService());
    co_await switching;
}

// Does nothing for a view without an instance, so a state's handler may run before its screen is
// loaded or after it is destroyed.
void MetaStateService::SetActive(const LoadedView& view, bool active) {
    if (auto* instance = view.Instance.Get()) {
        instance->SetActive(active);
    }
}

// Destroys the instance before releasing the template it was made from, then clears both fields. A
// half-loaded or empty view is accepted, and a second call has no effect.
void MetaStateService::DestroyView(LoadedView& view) {
    if (auto* instance = view.Instance.Get()) {
        Platform::Engine::Destroy(*instance);
    }
    view.Instance = nullptr;
    if (view.Template && view.Template->IsValid()) {
        view.Template->Release();
    }
    view.Template.reset();
}

// Gives seconds with three decimals, so 12.3456 becomes "12.346". The result is bounded by the
// buffer's size.
std::string MetaStateService::LoadTimeText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", LoadingScreenService()->LoadTime().TotalSeconds());
    return text;
}

void MetaStateService::SetHudMode(Hud::HudMode mode) {
    _hudModel->SetHudMode(mode);
}

Task<> MetaStateService::LoadBottomHudAsync() {
    return _hudService->LoadBottomHudAsync(CancelWithService());
}

void MetaStateService::ReleaseBottomHud() {
    _hudService->TryReleaseBottomHud();
}

} // namespace Quillmoor::Fablegrove::Meta
