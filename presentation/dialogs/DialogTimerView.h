#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

namespace Detail {
// What a timer view learns while it runs; a copy starts without it.
struct DialogTimerRuntime {
    // Local time.
    Platform::Core::DateTime endTime = Platform::Core::DateTime::MinValue;
    Platform::Core::Subscription timerUpdateDisposable;
    bool isStarted = false;
    bool isActive = false;
    std::optional<std::string> defaultTimerText;
};
} // namespace Detail

// A countdown on a dialog template to an end time on the device's local clock (DateTime::Now), redrawn on
// the one-second tick. Past its end it shows the template's own text.
class DialogTimerView final : public Platform::Engine::ComponentT<DialogTimerView> {
public:
    // Set by whoever builds the dialog template (app/GameSetup.cpp for the game, fixtures in tests).
    Platform::Engine::Ref<Platform::Render::Text> TimerLabel;

    void SetTimerActive(bool active);
    // A local time, as DateTime::Now gives it.
    void SetEndTime(Platform::Core::DateTime endTime);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void UpdateTimer();

    Platform::Engine::PerInstance<Detail::DialogTimerRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Dialogs
