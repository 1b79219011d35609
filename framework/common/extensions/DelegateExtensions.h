#pragma once

#include "framework/logging/Log.h"
#include "platform/core/Event.h"
#include "platform/tasks/AsyncEvent.h"

namespace Quillmoor::Fablegrove::Common {

// The two ways the game raises its multicast events.
class DelegateExtensions {
public:
    // Starts every handler of an awaited event, then awaits them together. It ends only after every handler
    // has ended and then fails with the first failure in subscription order; it counts as cancelled only
    // when a handler was cancelled and none failed. A handler that throws before returning its task stops
    // the start of the rest, and the error reaches the raiser at once.
    template <class... Args>
    static Platform::Tasks::Task<> WhenAll(const Platform::Tasks::AsyncEvent<Args...>& handlers, Args... args) {
        return handlers.InvokeAsync(args..., Platform::Tasks::WhenAllMode::WaitForAll);
    }

    // Calls every handler separately; a failure is logged and the next handler still runs.
    template <class... Args>
    static void InvokeSafe(const Platform::Core::Event<Args...>& handlers, Args... args) {
        handlers.InvokeSafe([](const std::exception_ptr& error) { GetLog().Exception(error); }, args...);
    }

    static const Log& GetLog();
};

} // namespace Quillmoor::Fablegrove::Common
