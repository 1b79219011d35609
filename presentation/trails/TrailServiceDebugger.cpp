/*
 * Sends test trails through the service, or none while Service() is null. Both send operations end
 * in SendTestTrail, which links each trail's own source to the shared _cts, so one Cancel reaches
 * them all while a trail that ends disposes only its own link.
 */
#include "presentation/trails/TrailServiceDebugger.h"

#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Trails {

using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

void TrailServiceDebugger::SendTrailWithIcon() {
    SendTestTrail(Icon);
}

void TrailServiceDebugger::SendTrailWithTemplate() {
    SendTestTrail(Template);
}

void TrailServiceDebugger::SpeedUp() {
    if (Service()) {
        Service()->SpeedUp();
    }
}

void TrailServiceDebugger::Cancel() {
    Platform::Tasks::CancelAndDispose(_cts);
    // A cancelled source stays cancelled, so without a fresh one the next test trail would be
    // cancelled from the start.
    _cts = CancellationTokenSource();
}

void TrailServiceDebugger::SendTestTrail(TrailLook look) {
    if (!Service()) {
        return;
    }
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(_cts.Token());
    // A failure goes to the engine's log.
    Scope().Start(&TrailServiceDebugger::SendTestTrailAsync, this, std::move(look), std::move(linked)).Forget();
}

Task<> TrailServiceDebugger::SendTestTrailAsync(TrailLook look, CancellationTokenSource linked) {
    // Try catches a throw from SendTrail itself, so the link to _cts is disposed on that path as
    // well.
    auto sent = Platform::Tasks::Try(
        [&] { return Service()->SendTrail(std::move(look), Amount, FromScreen, ToScreen, Config, linked.Token()); });
    const auto outcome = co_await Platform::Tasks::Outcome(std::move(sent));
    linked.Dispose();
    outcome.ThrowIfFailed();
}

} // namespace Quillmoor::Fablegrove::Trails
