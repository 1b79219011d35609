#pragma once

#include "games/potions/FlaskView.h"
#include "games/potions/IPotionsModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"

#include <optional>

namespace Quillmoor::Fablegrove::Games::Potions {

namespace Detail {
struct FlaskViewDebuggerRuntime {
    Platform::Engine::Ref<FlaskView> flaskView;
    std::optional<Platform::Tasks::CancellationTokenSource> cts;
};
} // namespace Detail

// Tries a single flask by hand: put on a flask view's object, it shows the potions set here on the flask,
// at once or animated towards the side set here, and cuts an animation short.
class FlaskViewDebugger final : public Platform::Engine::ComponentT<FlaskViewDebugger> {
public:
    IPotionsModel::Flask PotionColors;
    bool PourRight = false;

    void UpdateFlask();
    void UpdateFlaskAnimated();
    // Ends a running animated update and gets ready for the next.
    void Cancel();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Detail::FlaskViewDebuggerRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
