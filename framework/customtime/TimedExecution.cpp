/*
 * Holds one process-wide event, created on first use, so static initialisation order cannot
 * matter.
 */
#include "framework/customtime/TimedExecution.h"

namespace Quillmoor::Fablegrove::CustomTime {

Platform::Core::Event<>& TimedExecution::OneSecondTicked() {
    static Platform::Core::Event<> ticked;
    return ticked;
}

} // namespace Quillmoor::Fablegrove::CustomTime
