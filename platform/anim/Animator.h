#pragma once

#include "platform/anim/AnimationTicker.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Anim {

// Where the animator stands on a layer.
struct AnimatorStateInfo {
    std::string Name;
    int ShortNameHash = 0;
    // Seconds the state takes at its own speed (the clip's length divided by the state's speed).
    float Length = 0.f;
    // Whole loops plus the fraction of the current one; past 1 once a state that does not loop ended.
    float NormalizedTime = 0.f;
    float Speed = 1.f;
    bool Loop = false;

    bool IsName(std::string_view name) const noexcept { return Name == name; }
};

// Told when an animator on the same object has applied its animated properties for the frame.
class IAnimatorListener {
public:
    virtual ~IAnimatorListener() = default;
    virtual void OnDidApplyAnimationProperties() = 0;
};

// Plays an AnimatorController on its object: keeps the parameters, moves the current state's time in
// every FramePhase::Animations while enabled (scaled time × Speed), takes the first transition whose
// conditions hold (consuming the triggers it tested), samples the state's clip, then tells the object's
// IAnimatorListener components when a clip was sampled. Triggers stay set until a transition consumes
// them or they are reset.
// Unknown parameter names are reported on the console and ignored. One layer (0).
class Animator final : public Engine::ComponentT<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy gets the configuration; its state starts over from the default one.
    Animator(const Animator& other);

    const std::shared_ptr<const AnimatorController>& Controller() const noexcept { return _controller; }
    // Binds a controller and starts it from its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool HasController() const noexcept { return static_cast<bool>(_controller); }

    float Speed() const noexcept { return _speed; }
    void SetSpeed(float speed) noexcept { _speed = speed; }

    static int StringToHash(std::string_view name) noexcept { return AnimatorHash(name); }

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // Set triggers read true here.
    bool IsParameterSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const noexcept;

    // Empty info (no name, length 0) without a controller. Only layer 0 exists.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Jumps to a state at a normalised time (unknown names are reported and ignored).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.f);
    // Back to the default state at time 0 with every parameter at its default.
    void Rebind();

    // Moves the animator on by `seconds` (before Speed); the frame loop calls it, tools and tests may.
    void Advance(float seconds);

    // Raised when a state is entered (the default state on the first step after binding included).
    Engine::PerInstance<Core::Event<const AnimatorStateInfo&>> StateEntered;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        const AnimatorParameter* definition;
        float f;
        int i;
        bool b;
    };

    void Bind();
    ParameterValue* Find(std::string_view name);
    const ParameterValue* Find(std::string_view name) const;
    ParameterValue* Find(int id);
    const ParameterValue* Find(int id) const;
    void Set(ParameterValue* value, AnimatorParameterType type, float f, int i, bool b, std::string_view what);
    bool ConditionsHold(const AnimatorTransitionDefinition& transition) const;
    bool TryTransition();
    void Enter(const AnimatorStateDefinition& state, float normalizedTime);
    AnimatorStateInfo Info() const;
    // The current state's speed with its speed parameter applied.
    float StateSpeed() const;
    void NotifyEntered();
    void FireEvents(float from, float to);
    bool SampleState();
    float NormalizedTime() const noexcept;
    const std::vector<std::shared_ptr<StateMachineBehaviour>>* BehavioursOf(const AnimatorStateDefinition* state);

    std::shared_ptr<const AnimatorController> _controller;
    float _speed = 1.f;

    // Run-time state, rebuilt when bound.
    std::vector<ParameterValue> _values;
    const AnimatorStateDefinition* _state = nullptr;
    float _time = 0.f;
    bool _enterPending = false;
    // Behaviours by state index, made once per binding.
    std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> _behaviours;
    AnimationTicker _ticker;
};

} // namespace Platform::Anim
