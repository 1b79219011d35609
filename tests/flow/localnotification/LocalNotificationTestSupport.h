/*
 * Connects the real notification model and service to a fake centre, a fake clock and a mock
 * network service that answers from a JSON text in memory. Constructing the rig makes the mock
 * ready, `Start()` initialises the service, and `Load()` asks the service for the definitions,
 * which a test then finds in the model. The parts are shared with the service, so a test can move
 * the clock or make the centre refuse between two calls.
 */
#pragma once

#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/localnotification/MockLocalNotificationNetworkService.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/DateTime.h"
#include "platform/notifications/FakeNotificationCentre.h"
#include "tests/flow/settings/SettingsTestSupport.h"
#include "tests/framework/fakes/FakeGameClock.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Quillmoor::Fablegrove::LocalNotification::Testing {

// The definitions the game ships, read from the source tree.
inline std::shared_ptr<const Platform::Assets::TextAsset> ShippedDefinitions() {
    // `__FILE__` is the path the compiler was given for this header, and three folders up from it
    // is the source root. The source tree must therefore be present where the tests run.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../../assets/notifications/local-notifications.json";
    std::ifstream file(path);
    if (!file) {
        // Stops with the path in the message, so a moved asset is not mistaken for a set of empty
        // definitions.
        throw std::runtime_error("Missing shipped asset " + path.string());
    }
    std::stringstream text;
    text << file.rdbuf();
    return std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"definitions", text.str()});
}

// The notification service on an in-memory notification centre, the settings rig (notifications permitted
// and on) and a clock the test sets; the definitions come from the offline twin reading `definitions`.
// Start() initialises the service, so a test can prepare the storage first.
struct LocalNotificationRig {
    explicit LocalNotificationRig(Platform::Core::DateTime now,
                                  std::shared_ptr<const Platform::Assets::TextAsset> definitions = ShippedDefinitions())
        : clock(std::make_shared<Fablegrove::Testing::FakeGameClock>(now)) {
        // The qualified name calls the base template's `Init` directly. The serializer and the
        // text are both in place before `Initialize()`.
        twin->Network::AMockNetworkService<>::Init(nullptr, settings.serializer);
        twin->SetConfigJson(std::move(definitions));
        twin->Initialize();
    }
    // The service is disposed only if it was started, and before the twin it was built on.
    ~LocalNotificationRig() {
        if (started) {
            service->Dispose();
        }
        twin->Dispose();
    }
    LocalNotificationRig(const LocalNotificationRig&) = delete;
    LocalNotificationRig& operator=(const LocalNotificationRig&) = delete;

    void Start() {
        service->Initialize();
        // Set after `Initialize()` has returned, so a start that throws is not followed by a
        // `Dispose()`.
        started = true;
    }
    // No frames are run here, so the load has to complete within the call; a task still pending
    // counts as a failure just as a faulted one does.
    void Load() {
        auto load = service->GetDataAsync();
        if (!load.IsCompletedSuccessfully()) {
            throw std::runtime_error("The definitions did not load at once");
        }
    }

    // The order of these members matters: `service` is built from the settings, clock, centre,
    // model and twin, so they must all be declared above it. The constructor body, which prepares
    // the twin, runs after all of them exist.
    Settings::Testing::SettingsRig settings;
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock;
    std::shared_ptr<Platform::Notifications::FakeNotificationCentre> centre =
        std::make_shared<Platform::Notifications::FakeNotificationCentre>();
    std::shared_ptr<LocalNotificationModel> model = std::make_shared<LocalNotificationModel>();
    std::shared_ptr<MockLocalNotificationNetworkService> twin = std::make_shared<MockLocalNotificationNetworkService>();
    std::shared_ptr<LocalNotificationService> service =
        std::make_shared<LocalNotificationService>(model, twin, settings.storage, settings.settings, centre, clock);
    bool started = false;
};

} // namespace Quillmoor::Fablegrove::LocalNotification::Testing
