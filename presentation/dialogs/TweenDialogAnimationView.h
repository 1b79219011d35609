#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "presentation/dialogs/ADialogAnimationView.h"

namespace Platform::Engine {
class Transform;
}
namespace Platform::Render {
class Image;
}

namespace Quillmoor::Fablegrove::Dialogs {

// Opens a dialog by fading its background in, sliding its panel from StartPositionShift away to where the
// template placed it and growing it from ScaleFrom; closing runs the same backwards. Each part is optional.
// The template's own alpha, position and scale are the open look, taken when the view is created.
class TweenDialogAnimationView final
    : public Platform::Engine::ComponentT<TweenDialogAnimationView, ADialogAnimationView> {
public:
    Platform::Engine::Ref<Platform::Render::Image> BgImage;
    Platform::Engine::Ref<Platform::Engine::Transform> MoveTransform;
    Platform::Engine::Ref<Platform::Engine::Transform> ScaleTransform;
    Platform::Engine::Vector3 ScaleFrom{1.f, 1.f, 1.f};
    Platform::Engine::Vector3 StartPositionShift;
    float OpenDuration = 0.3f;
    float CloseDuration = 0.2f;

    Platform::Tasks::Task<> PlayOpenAnimation(Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<> PlayCloseAnimation(Platform::Tasks::CancellationToken token) override;

protected:
    void Awake() override;

private:
    Platform::Tasks::Task<> Animate(bool open, float duration, Platform::Tasks::CancellationToken token);

    float _fadeBgAlphaTo = 1.f;
    Platform::Engine::Vector3 _moveTo;
    Platform::Engine::Vector3 _moveFrom;
    Platform::Engine::Vector3 _scaleTo{1.f, 1.f, 1.f};
};

} // namespace Quillmoor::Fablegrove::Dialogs
