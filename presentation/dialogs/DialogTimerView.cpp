#include "presentation/dialogs/DialogTimerView.h"

#include "framework/common/DateTimeTools.h"
#include "framework/customtime/TimedExecution.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Core::DateTime;

void DialogTimerView::Start() {
    _isStarted = true;
    if (_isActive && !_timerUpdateDisposable.IsActive()) {
        Subscribe();
    }
}

void DialogTimerView::OnDestroy() {
    _timerUpdateDisposable.Dispose();
}

void DialogTimerView::Subscribe() {
    _timerUpdateDisposable = CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { UpdateTimer(); });
}

void DialogTimerView::SetTimerActive(bool active) {
    if (!TimerLabel) {
        return;
    }
    _timerUpdateDisposable.Dispose();
    _isActive = active;
    if (!active) {
        _endTime = DateTime::MinValue;
        return;
    }
    if (_isStarted) {
        if (_endTime < DateTime::UtcNow()) {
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
    if (!_defaultTimerText) {
        _defaultTimerText = TimerLabel->Value;
    }
    const auto now = DateTime::UtcNow();
    TimerLabel->Value =
        _endTime < now ? *_defaultTimerText : Common::DateTimeTools::GetRemainingTimeText(now, _endTime);
}

void DialogTimerView::SetEndTime(DateTime endTime) {
    _endTime = endTime;
    UpdateTimer();
}

} // namespace Quillmoor::Fablegrove::Dialogs
