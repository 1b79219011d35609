/*
 * Stamps the clock from the device's UTC time at start-up, then turns frames into a one-second
 * tick raised in two stages, BeforeOneSecondTick first.
 */
#include "framework/customtime/CustomTimeService.h"

#include "framework/customtime/TimedExecution.h"
#include "framework/logging/LogManager.h"
#include "platform/engine/Time.h"

namespace Quillmoor::Fablegrove::CustomTime {

CustomTimeService::CustomTimeService() : _log(LogManager::GetLogger(LogChannels::System)) {}

void CustomTimeService::Initialize() {
    _serverTime.UpdateServerTime(Platform::Core::DateTime::UtcNow());
}

void CustomTimeService::Tick() {
    const float time = Platform::Engine::Time::GameTime();
    if (time - _oneSecondTickTime < 1.0f) {
        return;
    }
    // Restarts from the current time, so a long frame gives one tick and no catch-up: last tick
    // 5.0, frame at 7.5, next tick from 8.5.
    _oneSecondTickTime = Platform::Engine::Time::GameTime();
    // Set before the events, so handlers of both stages read the same instant.
    _oneSecondTickNow = Now();
    auto logFailure = [this](const std::exception_ptr& error) { _log.Exception(error); };
    BeforeOneSecondTick.InvokeSafe(logFailure);
    TimedExecution::OneSecondTicked().InvokeSafe(logFailure);
}

} // namespace Quillmoor::Fablegrove::CustomTime
