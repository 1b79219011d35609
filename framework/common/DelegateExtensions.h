#pragma once

#include "framework/logging/Log.h"
#include "platform/core/Event.h"
#include "platform/tasks/AsyncEvent.h"

namespace Quillmoor::Fablegrove::Common {

// The two ways the game raises its multicast events.
class DelegateExtensions {
public:
    // Starts every handler of an awaited event, then awaits them together; fails as soon as one fails.
    template <class... Args>
    static Platform::Tasks::Task<> WhenAll(const Platform::Tasks::AsyncEvent<Args...>& handlers, Args... args) {
        return handlers.InvokeAsync(args..., Platform::Tasks::WhenAllMode::FailFast);
    }

    // Like WhenAll, but ends only after every handler has ended, then fails with the first failure.
    template <class... Args>
    static Platform::Tasks::Task<> WhenAllComplete(const Platform::Tasks::AsyncEvent<Args...>& handlers, Args... args) {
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
