/*
 * Passes the potions set on this component to the FlaskView found in Awake, either at once or
 * animated. Start creates the cancellation source that animated updates need, Cancel swaps it for
 * a fresh one, and OnDestroy cancels it for good.
 */
#include "games/potions/FlaskViewDebugger.h"

#include "framework/common/bases/AView.h"

namespace Quillmoor::Fablegrove::Games::Potions {

void FlaskViewDebugger::Awake() {
    _runtime.flaskView = GetComponent<FlaskView>();
}

void FlaskViewDebugger::Start() {
    _runtime.cts.emplace();
}

void FlaskViewDebugger::OnDestroy() {
    if (auto& cts = _runtime.cts) {
        Platform::Tasks::CancelAndDispose(*cts);
        cts.reset();
    }
}

void FlaskViewDebugger::UpdateFlask() {
    if (auto* flask = _runtime.flaskView.Get()) {
        flask->UpdateFlask(PotionColors);
    }
}

void FlaskViewDebugger::UpdateFlaskAnimated() {
    auto* flask = _runtime.flaskView.Get();
    if (!flask || !_runtime.cts) {
        return;
    }
    flask->UpdateFlaskAnimatedAsync(PotionColors, _runtime.cts->Token(), PourRight)
        .Forget(Fablegrove::Common::AView::GetLog());
}

void FlaskViewDebugger::Cancel() {
    // Replaced only when present, so Cancel creates no source before Start or after OnDestroy.
    if (auto& cts = _runtime.cts) {
        Platform::Tasks::CancelAndDispose(*cts);
        cts.emplace();
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
