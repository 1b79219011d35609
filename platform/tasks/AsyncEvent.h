#pragma once

#include "platform/core/Event.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/WhenAll.h"

#include <vector>

namespace Platform::Tasks {

// A multicast of task-returning handlers: raising starts every handler, in subscription order, before
// anything is awaited, and the returned task completes when all of them have.
template <class... Args>
class AsyncEvent : public Core::HandlerList<Task<>, Args...> {
public:
    Task<> InvokeAsync(Args... args, WhenAllMode mode = WhenAllMode::FailFast) const {
        std::vector<Task<>> started;
        this->ForEachLive([&](const auto& handler) { started.push_back(handler(args...)); });
        if (started.empty()) {
            return CompletedTask();
        }
        return WhenAll(started, mode);
    }
};

} // namespace Platform::Tasks
