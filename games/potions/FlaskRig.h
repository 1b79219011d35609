#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonData.h"

#include <memory>

namespace Platform::Engine {
class GameObject;
}

namespace Quillmoor::Fablegrove::Games::Potions {

class FlaskView;

// The flask as the potions scene's flask template carries it: a skeleton with the slots the flask view
// colours, its parts hung on those slots (four layers, the surface line, four pouring streams) under the
// glass and the cork, two spout points, a tap area, and the animator whose state machine moves it.
//
// The animator rests in one idle state per fill level ("Filled0" to "Filled4", each carrying
// FlaskIdleStateBehaviour). A new "filled_to" moves it through a change state to the idle state of that
// level: filling raises the potion and, when "sealed" holds at four layers, puts the cork on; emptying tips
// the flask towards the side "pour_right" names, pours a stream from its mouth while the potion sinks,
// and stands it up again. "force" jumps to the idle state of "filled_to" at once.
//
// Sizes are in the flask's own units: 1 wide and 2.6 tall.
struct FlaskRig {
    static constexpr float LiquidBottom = -1.2f;
    static constexpr float LayerHeight = 0.5f;
    static constexpr float MouthY = 1.04f;
    static constexpr float MouthHalfWidth = 0.44f;
    static constexpr float PourTilt = 70.f;
    // Seconds at animator speed 1 of one pour or fill.
    static constexpr float ChangeSeconds = 0.9f;

    static std::shared_ptr<const Platform::Anim::SkeletonData> SkeletonData();
    static std::shared_ptr<const Platform::Anim::AnimatorController> AnimatorController();
    // A new flask under `parent`, active, with its view.
    static FlaskView& Build(Platform::Engine::GameObject& parent);
};

} // namespace Quillmoor::Fablegrove::Games::Potions
