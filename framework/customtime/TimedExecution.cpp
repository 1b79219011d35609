#include "framework/customtime/TimedExecution.h"

namespace Quillmoor::Fablegrove::CustomTime {

Platform::Core::DateTime TimedExecution::OneSecondTickNow = Platform::Core::DateTime::MinValue;

Platform::Core::Event<>& TimedExecution::OneSecondTicked() {
    static Platform::Core::Event<> ticked;
    return ticked;
}

} // namespace Quillmoor::Fablegrove::CustomTime
