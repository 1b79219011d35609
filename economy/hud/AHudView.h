#pragma once

#include "economy/hud/IHudModel.h"
#include "economy/hud/IHudService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/bases/AView.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// Base of the HUD's screen objects: the HUD's model and service and the navigation.
class AHudView : public Common::AView {
public:
    void Init(std::shared_ptr<IHudModel> hudModel, std::shared_ptr<IHudService> hudService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
        _hudModel = std::move(hudModel);
        _hudService = std::move(hudService);
        _orchestrationService = std::move(orchestrationService);
    }
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &AHudView::Init>;

    const std::shared_ptr<IHudModel>& HudModel() const { return _hudModel; }
    const std::shared_ptr<IHudService>& HudService() const { return _hudService; }
    const std::shared_ptr<Orchestration::IOrchestrationService>& OrchestrationService() const {
        return _orchestrationService;
    }

private:
    std::shared_ptr<IHudModel> _hudModel;
    std::shared_ptr<IHudService> _hudService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
};

// Base of the HUD's smaller parts, which read the model only (and so also work with the stand-alone one).
class AHudElementView : public Platform::Engine::Component {
public:
    void Init(std::shared_ptr<IHudModel> hudModel) { _hudModel = std::move(hudModel); }
    using InjectMethods = Platform::Di::Methods<&AHudElementView::Init>;

    const std::shared_ptr<IHudModel>& HudModel() const { return _hudModel; }

private:
    std::shared_ptr<IHudModel> _hudModel;
};

} // namespace Quillmoor::Fablegrove::Hud
