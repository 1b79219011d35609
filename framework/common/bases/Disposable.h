#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::Common {

// Disposables that run an action at most once (undoing a subscription, releasing a hold).
class Disposable {
public:
    static Platform::Core::Subscription Create(std::function<void()> action) {
        if (!action) {
            throw Platform::Core::ArgumentNullException("action");
        }
        return Platform::Core::Subscription(std::move(action));
    }

    template <class State, class Action>
    static Platform::Core::Subscription CreateWithState(State state, Action action) {
        return Platform::Core::Subscription(
            [state = std::move(state), action = std::move(action)]() mutable { action(state); });
    }

    // Disposing it does nothing.
    static Platform::Core::Subscription Empty() { return {}; }
};

} // namespace Quillmoor::Fablegrove::Common
