#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Hint {

// The hint service under its two interfaces, with the timings of the settings document. It stands on the
// board model, the quests and the tutorial, which production contexts alone have, so outside them nothing
// is bound and the board works without hints. A document that is missing or cannot be read is logged and
// leaves the hints off as well.
class HintMonoInstaller final : public Platform::Engine::ComponentT<HintMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // {"hintInactivityTimeout": s, "hintCycleDelay": s, "quickHintInactivityTimeout": s}, seconds of game time.
    std::shared_ptr<const Platform::Assets::TextAsset> SettingsJson;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Hint
