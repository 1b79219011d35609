#pragma once

#include "economy/tutorial/ITutorialService.h"
#include "economy/tutorial/TutorialType.h"
#include "framework/common/bases/AView.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Tutorial {

// Base of the step views whose hand moves again and again from where a drag starts to where it ends. The
// hand follows what it points at through the screen: a board cell seen through the board's camera lands
// under the same point of the screen in the view's own space.
class ADragAndDropTutorialView : public Common::AView {
public:
    // The moving hand.
    Platform::Engine::Ref<Platform::Engine::Transform> Target;
    // What the view shows (the hand, its words), kept off until the hand has somewhere to go, so a view that
    // finds nothing to point at never shows a hand out of place; none: always shown.
    Platform::Engine::Ref<Platform::Engine::GameObject> Content;
    // Seconds of one pass of the hand.
    float Duration = 1.2f;

    void Init(std::shared_ptr<ITutorialService> tutorialService, Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &ADragAndDropTutorialView::Init>;

    virtual TutorialType Step() const = 0;

    // Takes this view's step off the display, which destroys the view.
    void HideStep();
    // The hand from `start` to `end`, over and over; a pass under way ends first.
    void ShowDragAndDropAnimation(Platform::Engine::Transform& start, Platform::Engine::Transform& end);
    // Where the transform is seen on the screen, as a point of this view's space.
    Platform::Engine::Vector3 GetPosition(Platform::Engine::Transform& transform) const;

protected:
    ADragAndDropTutorialView() = default;
    ADragAndDropTutorialView(const ADragAndDropTutorialView&) = default;

    // Searches the board again on the next frame, once however often it is asked for within a frame. The
    // board announces a lowered count before the item has left its cell, so a search at that moment would
    // still find the item that is going.
    void SearchOnNextFrame();
    // The search itself, with no given cells.
    virtual void Search() = 0;

    const std::shared_ptr<ITutorialService>& TutorialService() const { return _tutorialService; }

private:
    Platform::Tasks::Task<> SearchOnNextFrameAsync();

    std::shared_ptr<ITutorialService> _tutorialService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    struct Runtime {
        bool searchPending = false;
    };
    Platform::Engine::PerInstance<Runtime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Tutorial
