#pragma once

#include "flow/network/IHttpRequestService.h"
#include "flow/network/LogMasking.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/IJsonSerializer.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/TypeName.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Quillmoor::Fablegrove::Network {

// Offline twins of the network services: they answer from a state file in the local storage folder and
// from a JSON text asset instead of the game server. AMockNetworkService<> is the plain base,
// <TState> adds the state file, <TState, TConfig> the configuration too; AMockConfigOnlyNetworkService<TConfig>
// has the configuration without a state file.
// Feature .cpp files that instantiate a twin include platform/json/JsonBinding.h (its records are read
// and written through the serializer).
template <class... Ts>
class AMockNetworkService;

namespace Detail {
Log MockNetworkLog();
Platform::Tasks::Task<> WaitMockDelayAsync(int milliseconds, Platform::Tasks::CancellationToken cancellationToken);
void LogMissingConfigAsset(const Log& log, const std::string& twin);

// A failed read keeps the configuration as it was, so an edit with a typo does not stop the twin.
template <class TConfig>
void ReadConfig(const Log& log, const Common::IJsonSerializer* serializer,
                const std::shared_ptr<const Platform::Assets::TextAsset>& configJson, const std::string& twin,
                std::optional<TConfig>& config) {
    if (!configJson) {
        LogMissingConfigAsset(log, twin);
        return;
    }
    try {
        config = serializer->template DeserializeFromJson<TConfig>(configJson->Text);
    } catch (...) {
        log.Exception(std::current_exception());
    }
}
} // namespace Detail

template <>
class AMockNetworkService<> : public Common::AService {
public:
    AMockNetworkService() : _log(Detail::MockNetworkLog()) {}

    void Init(std::shared_ptr<IHttpRequestService> httpRequestService,
              std::shared_ptr<Common::IJsonSerializer> jsonSerializer) {
        _httpRequestService = std::move(httpRequestService);
        _jsonSerializer = std::move(jsonSerializer);
    }
    using InjectMethods = Platform::Di::Extend<AService::InjectMethods, &AMockNetworkService<>::Init>;

    // Simulated time of a request and of its reply, in milliseconds of game time; none by default.
    virtual int OutboundDelay() const { return 0; }
    virtual int InboundDelay() const { return 0; }

    // Without a delay these complete at once, so an operation needs no frame.
    Platform::Tasks::Task<> WaitOutboundDelayAsync(Platform::Tasks::CancellationToken cancellationToken = {}) const {
        return Detail::WaitMockDelayAsync(OutboundDelay(), std::move(cancellationToken));
    }
    Platform::Tasks::Task<> WaitInboundDelayAsync(Platform::Tasks::CancellationToken cancellationToken = {}) const {
        return Detail::WaitMockDelayAsync(InboundDelay(), std::move(cancellationToken));
    }

    // "<class of the data>: <data as JSON>" at Info (tokens masked); returns the data.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) T LogInfo(T data)
    const { return LogInfo(Platform::Core::ShortTypeName(Platform::Core::TypeName<T>()), std::move(data)); }
    // An operation without a request record logs a fixed request name instead.
    void LogInfo(std::string_view requestName) const { _log.Info(requestName); }
    template <class T>
    T LogInfo(const std::string& message, T data) const {
        std::string json;
        try {
            json = MaskBodyForLog(_jsonSerializer->SerializeToJson(data));
        } catch (...) {
            // A record that cannot be written must not break the answer; the failure says why.
            _log.Exception(std::current_exception());
        }
        _log.Info(message + ": " + json);
        return data;
    }

protected:
    const Fablegrove::Log& Log() const { return _log; }
    const std::shared_ptr<IHttpRequestService>& HttpRequestService() const { return _httpRequestService; }
    const std::shared_ptr<Common::IJsonSerializer>& JsonSerializer() const { return _jsonSerializer; }
    // The concrete twin's class name without namespaces.
    std::string ConcreteName() const { return Platform::Core::ShortTypeName(Platform::Core::TypeName(typeid(*this))); }

private:
    Fablegrove::Log _log;
    std::shared_ptr<IHttpRequestService> _httpRequestService;
    std::shared_ptr<Common::IJsonSerializer> _jsonSerializer;
};

template <class TState>
class AMockNetworkService<TState> : public AMockNetworkService<> {
public:
    void Init(std::shared_ptr<Common::ILocalStorage> localStorage) { _localStorage = std::move(localStorage); }
    using InjectMethods =
        Platform::Di::Extend<AMockNetworkService<>::InjectMethods, &AMockNetworkService<TState>::Init>;

    void Initialize() override {
        AMockNetworkService<>::Initialize();
        _stateStorageKey = GetStateStorageKey();
        State = _localStorage->template LoadFromFile<std::optional<TState>>(_stateStorageKey);
    }

    void SaveState() { _localStorage->StoreToFile(_stateStorageKey, State); }

    const std::string& StateStorageKey() const { return _stateStorageKey; }

    // The whole server-side state; none until a state file was read or the twin made its default.
    std::optional<TState> State;

protected:
    // The state file is named after the concrete twin, so two twins never share one.
    virtual std::string GetStateStorageKey() const { return ConcreteName(); }
    const std::shared_ptr<Common::ILocalStorage>& LocalStorage() const { return _localStorage; }

private:
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::string _stateStorageKey;
};

// The configuration layer of a twin over `TBase` (the plain base or the one with a state file): the
// configuration is read from a JSON text asset at Initialize and again whenever an operation asks.
template <class TBase, class TConfig>
class AMockConfiguredNetworkService : public TBase {
public:
    void Init(Platform::Di::Optional<Platform::Assets::TextAsset> textAsset) { SetConfigJson(textAsset.value); }
    using InjectMethods =
        Platform::Di::Extend<typename TBase::InjectMethods, &AMockConfiguredNetworkService<TBase, TConfig>::Init>;

    void Initialize() override {
        TBase::Initialize();
        TryUpdateConfig();
    }

    // Operations call this again, so an edited asset takes effect without a restart.
    void TryUpdateConfig() {
        Detail::ReadConfig(this->Log(), this->JsonSerializer().get(), _configJson, this->ConcreteName(), Config);
    }

    void SetConfigJson(std::shared_ptr<const Platform::Assets::TextAsset> configJson) {
        _configJson = std::move(configJson);
    }
    const std::shared_ptr<const Platform::Assets::TextAsset>& ConfigJson() const { return _configJson; }

    std::optional<TConfig> Config;

private:
    std::shared_ptr<const Platform::Assets::TextAsset> _configJson;
};

template <class TState, class TConfig>
class AMockNetworkService<TState, TConfig>
    : public AMockConfiguredNetworkService<AMockNetworkService<TState>, TConfig> {};

// A twin that answers from its configuration alone.
template <class TConfig>
class AMockConfigOnlyNetworkService : public AMockConfiguredNetworkService<AMockNetworkService<>, TConfig> {};

} // namespace Quillmoor::Fablegrove::Network
