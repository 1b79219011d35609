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

// A countdown on a dialog template, redrawn on the one-second tick. Past its end it shows the template's
// own text.
class DialogTimerView final : public Platform::Engine::ComponentT<DialogTimerView> {
public:
    DialogTimerView() = default;
    DialogTimerView(const DialogTimerView& other) : ComponentT(other), TimerLabel(other.TimerLabel) {}

    // Editor-set.
    Platform::Engine::Ref<Platform::Render::Text> TimerLabel;

    void SetTimerActive(bool active);
    void SetEndTime(Platform::Core::DateTime endTime);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void UpdateTimer();

    Platform::Core::DateTime _endTime = Platform::Core::DateTime::MinValue;
    Platform::Engine::PerInstance<Platform::Core::Subscription> _timerUpdateDisposable;
    bool _isStarted = false;
    bool _isActive = false;
    std::optional<std::string> _defaultTimerText;
};

} // namespace Quillmoor::Fablegrove::Dialogs
