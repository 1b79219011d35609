/*
 * Provides the analytics tests with tracers that record or throw, a storage kept in memory and a
 * fixture that joins a real service to them. The fixture's service asks for the time through a
 * callback that reads now, and saves through a storage that outlives it. Restart therefore gives a
 * service that knows just what was saved, while the tracer keeps its list across restarts. A test
 * typically sets now, sends events and takes the names from the tracer.
 */
#pragma once

#include "framework/analytics/AnalyticsLocalStats.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/analytics/IAnalyticsTracer.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace AnalyticsTesting {

using namespace Quillmoor::Fablegrove::Analytics;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// Keeps every event it is handed, with the very map it got.
class RecordingTracer final : public IAnalyticsTracer {
public:
    // Shares ownership of the map, so it outlives the event object and tests can compare addresses
    // to see whether two events used the same one.
    struct Sent {
        std::string name;
        std::shared_ptr<const AnalyticsProperties> properties;
    };

    void SendEvent(const IAnalyticsEvent& analyticsEvent) override {
        sent.push_back({analyticsEvent.Name(), analyticsEvent.SharedProperties()});
    }

    // Leaves the list as it is, so it gives the names since the last TakeNames, or from the start.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : sent) {
            names.push_back(event.name);
        }
        return names;
    }
    // Names sent since the last call.
    std::vector<std::string> TakeNames() {
        // The names are copied out before the list is emptied. The kept maps go as well, so a test
        // that needs them must look first.
        auto names = Names();
        sent.clear();
        return names;
    }

    std::vector<Sent> sent;
};

class ThrowingTracer final : public IAnalyticsTracer {
public:
    // The function decides what is thrown, so a test can also raise something that is not a
    // std::exception.
    explicit ThrowingTracer(std::function<void()> raise) : _raise(std::move(raise)) {}
    void SendEvent(const IAnalyticsEvent&) override {
        // Counted before raising, so failed calls are included.
        ++calls;
        _raise();
    }
    int calls = 0;

private:
    std::function<void()> _raise;
};

// Preferences in memory whose writes can be made to fail, for the save-failure paths.
class MemoryStorage final : public Quillmoor::Fablegrove::Common::ILocalStorage {
public:
    using ILocalStorage::Load;
    using ILocalStorage::Store;

    // The using lines above keep the base class's other Load and Store overloads visible, which
    // these overrides would hide. Storing no value removes the key.
    void Store(const std::string& key, const std::optional<std::string>& data) override {
        // Checked before the map is touched, so a failed write leaves the earlier value in place.
        if (failStores) {
            throw std::runtime_error("disk full");
        }
        if (data) {
            values[key] = *data;
        } else {
            values.erase(key);
        }
    }
    std::optional<std::string> Load(const std::string& key) override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void Delete(const std::string& key) override { values.erase(key); }
    bool HasKey(const std::string& key) override { return values.contains(key); }
    // Flags and numbers are not kept: the setters drop them and the getters return the default.
    // Text is what this storage holds.
    bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
    void SetBool(const std::string&, bool) override {}
    std::int32_t GetInt(const std::string&, std::int32_t defaultValue) override { return defaultValue; }
    void SetInt(const std::string&, std::int32_t) override {}
    float GetFloat(const std::string&, float defaultValue) override { return defaultValue; }
    void SetFloat(const std::string&, float) override {}
    // Reads the same map as Load, so text saved with Store is found here too.
    std::optional<std::string> GetString(const std::string& key,
                                         const std::optional<std::string>& defaultValue) override {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : std::optional<std::string>(found->second);
    }
    // Does not look at failStores, so text can still be planted while Store fails.
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void StoreTextToFile(const std::string&, const std::string&) override {}
    std::optional<std::string> LoadTextFromFile(const std::string&) override { return std::nullopt; }
    const Quillmoor::Fablegrove::Common::IJsonSerializer& JsonSerializer() const override { return _serializer; }

    bool failStores = false;
    std::map<std::string, std::string> values;

protected:
    void ReportFileFailure(const std::exception_ptr&) override {}

private:
    Quillmoor::Fablegrove::Common::DefaultJsonSerializer _serializer;
};

// A fresh data folder, the real local storage, a recording tracer and a hand-set device clock.
class AnalyticsFixture : public ::testing::Test {
protected:
    // The member initialisers have run by now, so the data folder, declared first, exists before
    // the storage is initialised.
    AnalyticsFixture() { storage->Initialize(); }

    // Returns the service without putting it into the member; the local variable hides the member
    // of the same name.
    std::unique_ptr<AnalyticsService> MakeService(std::vector<std::shared_ptr<IAnalyticsTracer>> tracers) {
        // The callback reads now at the time of each call, so changing now acts on a running
        // service at once. It captures the fixture, so the service must not outlive it.
        auto service = std::make_unique<AnalyticsService>(std::move(tracers), storage, [this] { return now; });
        service->Initialize();
        return service;
    }
    // A new instance, as after a restart of the app.
    AnalyticsService& Restart() {
        // The old service is disposed before the new one loads from the same storage. References
        // to the old one end here.
        if (service) {
            service->Dispose();
        }
        service = MakeService({tracer});
        return *service;
    }
    // Creates the service on first use, so a test can prepare storage or clock beforehand.
    AnalyticsService& Service() { return service ? *service : Restart(); }

    // The map as JSON text without its random EventId.
    static std::string TextWithoutEventId(const AnalyticsProperties& properties) {
        // Works on a copy, because the sent map is const and may be shared by several events.
        auto copy = properties;
        copy.erase("EventId");
        return Platform::Json::Dump(ToJson(copy));
    }
    std::string StoredStats() const { return storage->Load(AnalyticsLocalStats::StorageKey).value_or("<none>"); }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Quillmoor::Fablegrove::Common::LocalStorage> storage =
        std::make_shared<Quillmoor::Fablegrove::Common::LocalStorage>(
            std::make_shared<Quillmoor::Fablegrove::Common::DefaultJsonSerializer>());
    std::shared_ptr<RecordingTracer> tracer = std::make_shared<RecordingTracer>();
    DateTime now{2024, 3, 5, 7, 8, 9, 123, DateTimeKind::Utc};
    // Declared last and so destroyed first, while the storage, tracer and clock it uses still
    // exist.
    std::unique_ptr<AnalyticsService> service;
};

} // namespace AnalyticsTesting
