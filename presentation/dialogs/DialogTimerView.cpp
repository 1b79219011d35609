/*
 * Shows the time left until an end time, redrawn by a one-second subscription. Activation before
 * Start is only remembered, and Start then subscribes. Set the end time before activating: once
 * started, activation with a past end time draws once without subscribing.
 */
#include "presentation/dialogs/DialogTimerView.h"

#include "framework/common/extensions/DateTimeTools.h"
#include "framework/customtime/TimedExecution.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Core::DateTime;

void DialogTimerView::Start() {
    _runtime.isStarted = true;
    if (_runtime.isActive && !_runtime.timerUpdateDisposable.IsActive()) {
        Subscribe();
    }
}

void DialogTimerView::OnDestroy() {
    // The tick callback captures a raw `this`, so it must not outlive the component.
    _runtime.timerUpdateDisposable.Dispose();
}

void DialogTimerView::Subscribe() {
    _runtime.timerUpdateDisposable = CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { UpdateTimer(); });
}

void DialogTimerView::SetTimerActive(bool active) {
    if (!TimerLabel) {
        return;
    }
    _runtime.timerUpdateDisposable.Dispose();
    _runtime.isActive = active;
    if (!active) {
        _runtime.endTime = DateTime::MinValue;
        return;
    }
    if (_runtime.isStarted) {
        if (_runtime.endTime < DateTime::Now()) {
            UpdateTimer();
        } else {
            Subscribe();
        }
    }
}

void DialogTimerView::UpdateTimer() {
    if (!TimerLabel) {
        return;
    }
    // Captured before the first overwrite; afterwards the label may hold a countdown. With an end
    // of 12:00:00, 11:59:58 shows remaining time and 12:00:01 shows this text.
    if (!_runtime.defaultTimerText) {
        _runtime.defaultTimerText = TimerLabel->Value;
    }
    const auto now = DateTime::Now();
    TimerLabel->Value = _runtime.endTime < now ? *_runtime.defaultTimerText
                                               : Common::DateTimeTools::GetRemainingTimeText(now, _runtime.endTime);
}

void DialogTimerView::SetEndTime(DateTime endTime) {
    _runtime.endTime = endTime;
    UpdateTimer();
}

} // namespace Quillmoor::Fablegrove::Dialogs
