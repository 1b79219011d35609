/*
 * Takes a click on the mask and hands it to what lies beneath by raycasting again at the pointer.
 * OnMisclick is raised before the raycast, then the hits are filtered by Target and the click
 * handler is executed on those that pass.
 */
#include "framework/common/ui/MaskDispatcher.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/HandlerFailure.h"

#include <vector>

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void MaskDispatcher::OnPointerClick(Ui::PointerEventData& eventData) {
    // Checked before OnMisclick, so a click that returns during a dispatch raises no event.
    if (_dispatch.active) {
        return;
    }
    OnMisclick.InvokeSafe(Ui::Detail::LogHandlerFailure("MaskDispatcher.OnMisclick"));

    auto* eventSystem = eventData.GetEventSystem() ? eventData.GetEventSystem() : Ui::EventSystem::Current();
    if (!eventSystem) {
        return;
    }
    std::vector<Ui::RaycastResult> hits;
    eventSystem->RaycastAll(eventData, hits);

    _dispatch.active = true;
    struct Reset {
        Detail::MaskDispatch& dispatch;
        // Runs on leaving the scope, even by an exception; a flag left set would make the mask
        // ignore later clicks.
        ~Reset() { dispatch.active = false; }
    } reset{_dispatch};

    // Read after OnMisclick, so a listener that changes Target affects this same click.
    auto* target = Target.Get();
    for (const auto& hit : hits) {
        auto* object = hit.Object();
        if (!object) {
            continue;
        }
        if (target) {
            // Compares the exact object: a hit on a child of Target is skipped.
            if (object != target) {
                continue;
            }
            if (Ui::ExecuteEvents::Execute(object, eventData, &Ui::IPointerClickHandler::OnPointerClick)) {
                OnTargetClick.InvokeSafe(Ui::Detail::LogHandlerFailure("MaskDispatcher.OnTargetClick"));
            }
        } else if (!object->GetComponent<MaskDispatcher>()) {
            Ui::ExecuteEvents::Execute(object, eventData, &Ui::IPointerClickHandler::OnPointerClick);
        }
    }
}

} // namespace Quillmoor::Fablegrove::Common
