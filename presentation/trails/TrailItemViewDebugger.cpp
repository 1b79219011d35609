/*
 * Runs a test flight of one token and keeps the means to stop it. FlyTo starts the static
 * FlyToAsync, which holds the component only through a Ref and checks it again after the flight.
 * The source in _cts marks the running flight: Cancel empties it from outside, and the flight
 * clears it when it ends by itself.
 */
#include "presentation/trails/TrailItemViewDebugger.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Trails {

using Platform::Engine::Ref;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

void TrailItemViewDebugger::FlyTo() {
    Cancel();
    auto* item = TrailItem.Get();
    auto* target = Target.Get();
    // The old flight is already cancelled here, so with the item or the target unset the call only
    // stops it.
    if (!item || !target) {
        return;
    }
    CancellationTokenSource source;
    _cts = source;
    // A failure goes to the engine's log.
    FlyToAsync(Ref<TrailItemViewDebugger>(this), TrailItem, target->Position(), Duration, Curving, std::move(source))
        .Forget();
}

void TrailItemViewDebugger::SpeedUp() {
    if (auto* item = TrailItem.Get()) {
        item->SetTimeScale(TimeScale);
    }
}

void TrailItemViewDebugger::Cancel() {
    if (_cts.has_value()) {
        // Taken out first: the flight ends inside Cancel and looks at the member.
        auto source = *_cts;
        _cts.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
}

Task<> TrailItemViewDebugger::FlyToAsync(Ref<TrailItemViewDebugger> self, Ref<TrailItemView> item,
                                         Platform::Engine::Vector3 target, float duration, float curving,
                                         CancellationTokenSource source) {
    // Try turns a throw at the start into a failed task, so the clean-up below runs in that case
    // too.
    auto flight = Platform::Tasks::Try([&] {
        if (!item) {
            throw Platform::Core::InvalidOperationException("The token to fly is gone");
        }
        return item->FlyToAsync(target, duration, curving, source.Token());
    });
    const auto flown = co_await Platform::Tasks::Outcome(std::move(flight));
    if (flown.IsSucceeded()) {
        Platform::Core::Console::Log(ReachedTargetMessage);
    }
    source.Dispose();
    // The component may be gone by now, or _cts may belong to a newer flight: if flight A ends
    // after FlyTo stored B's source, the tokens differ and B stays cancellable.
    if (auto* debugger = self.Get();
        debugger && debugger->_cts.has_value() && debugger->_cts->Token() == source.Token()) {
        debugger->_cts.reset();
    }
    flown.ThrowIfFailed();
}

} // namespace Quillmoor::Fablegrove::Trails
