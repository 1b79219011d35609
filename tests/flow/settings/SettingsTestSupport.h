/*
 * Assembles the settings service with the parts it depends on. A test presets a flag in the
 * storage or the permission in the scripted library, acts through the settings service, and reads
 * the outcome from the same two objects.
 */
#pragma once

#include "flow/deeplink/DeeplinkService.h"
#include "flow/settings/SettingsService.h"
#include "flow/swrve/SwrveAnalyticsTracer.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/UserModel.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/engagement/FakeEngagementSdk.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "tests/support/TempDataFolder.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Settings::Testing {

// The settings service on a real local storage in a fresh data folder, with the engagement service on a
// scripted library that permits notifications until told otherwise.
struct SettingsRig {
    // Runs after the members below are built, so the settings service is handed a storage that
    // becomes ready only here.
    SettingsRig() { storage->Initialize(); }

    // Declared first, so the folder is there before the storage is made and is destroyed last of
    // the members.
    Platform::Testing::TempDataFolder data;
    std::shared_ptr<Common::DefaultJsonSerializer> serializer = std::make_shared<Common::DefaultJsonSerializer>();
    std::shared_ptr<Common::LocalStorage> storage = std::make_shared<Common::LocalStorage>(serializer);
    std::shared_ptr<Platform::Engagement::FakeEngagementSdk> sdk =
        std::make_shared<Platform::Engagement::FakeEngagementSdk>();
    // The serializer and the library are shared with the rig; the other parts are made with empty
    // input.
    std::shared_ptr<Swrve::SwrveService> swrve = std::make_shared<Swrve::SwrveService>(
        std::make_shared<Deeplink::DeeplinkService>(std::vector<std::shared_ptr<Deeplink::IDeeplinkHandle>>{}),
        serializer, std::make_shared<User::UserModel>(),
        std::make_shared<LoadingScreen::LoadingScreenService>(nullptr, LoadingScreen::LoadingScreenService::Config{}),
        std::make_shared<Swrve::SwrveAnalyticsTracer>(), sdk);
    std::shared_ptr<SettingsService> settings = std::make_shared<SettingsService>(storage, swrve);
};

} // namespace Quillmoor::Fablegrove::Settings::Testing
