#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Anim {

class Animator;
struct AnimatorStateInfo;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class ConditionMode {
    // A bool is true, or a trigger is set.
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition {
    ConditionMode Mode = ConditionMode::If;
    std::string Parameter;
    float Threshold = 0.f;
};

// Script on a state, notified as the animator enters, plays and leaves it. Each animator gets its own
// instances (made by the factories the controller holds), so a behaviour may keep what it finds.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

// A function called when the state's time passes a normalised time, like an event keyed on a clip.
struct AnimatorStateEvent {
    float NormalizedTime = 0.f;
    std::function<void(Animator&)> Action;
};

struct AnimatorStateDefinition {
    std::string Name;
    int Hash = 0;
    // Seconds of the state's clip at speed 1.
    float Length = 0.f;
    bool Loop = false;
    float Speed = 1.f;
    // A float parameter that multiplies Speed while the state plays (empty: none), so a script can set how
    // long one run of the state takes.
    std::string SpeedParameter;
    // What the clip does to the object at a normalised time (0..1 within the clip): the animated
    // properties. Called after every step of the animator while the state plays.
    std::function<void(Animator&, float)> Sample;
    std::vector<std::function<std::shared_ptr<StateMachineBehaviour>()>> Behaviours;
    std::vector<AnimatorStateEvent> Events;
};

struct AnimatorTransitionDefinition {
    // Empty: from any state.
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    // The transition waits until the source state reached this normalised time.
    std::optional<float> ExitTime;
    // Only for transitions from any state: whether one may re-enter the state that is playing.
    bool CanTransitionToSelf = false;
};

// An animator's state machine: its parameters, states and transitions (one layer). It is immutable
// once built and shared by every animator made from the same template. Transitions change state at
// once (no blending); from-any-state transitions are checked first, then the current state's, in the
// order they were declared.
class AnimatorController {
public:
    class Builder;

    const std::string& Name() const noexcept { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const noexcept { return _parameters; }
    const std::vector<AnimatorStateDefinition>& States() const noexcept { return _states; }
    const std::vector<AnimatorTransitionDefinition>& Transitions() const noexcept { return _transitions; }
    const AnimatorStateDefinition* DefaultState() const noexcept;
    const AnimatorStateDefinition* FindState(std::string_view name) const noexcept;
    const AnimatorStateDefinition* FindState(int hash) const noexcept;
    const AnimatorParameter* FindParameter(std::string_view name) const noexcept;

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorStateDefinition> _states;
    std::vector<AnimatorTransitionDefinition> _transitions;
    std::size_t _defaultState = 0;
};

// Declares a controller in a template's builder:
//
//     auto controller = AnimatorController::Builder("Chest")
//         .Trigger("open").Bool("locked")
//         .State("Closed", 1.f, true)
//         .State("Opening", 0.5f).Sample([](Animator& a, float t) { ... })
//         .State("Open", 1.f, true)
//         .Transition("Closed", "Opening").If("open").IfNot("locked")
//         .Transition("Opening", "Open").AfterExitTime(1.f)
//         .Build();
//
// State-scoped calls (Sample, Behaviour, Event, Speed, SpeedParameter) apply to the last State; condition calls to the
// last Transition. The first state is the default unless DefaultState names another. Build checks every
// name and throws ArgumentException for an unknown one.
class AnimatorController::Builder {
public:
    explicit Builder(std::string name = {});

    Builder& Float(std::string name, float defaultValue = 0.f);
    Builder& Int(std::string name, int defaultValue = 0);
    Builder& Bool(std::string name, bool defaultValue = false);
    Builder& Trigger(std::string name);

    Builder& State(std::string name, float length, bool loop = false);
    Builder& Speed(float speed);
    // The state's speed is multiplied by this float parameter.
    Builder& SpeedParameter(std::string parameter);
    Builder& Sample(std::function<void(Animator&, float)> sample);
    Builder& Behaviour(std::function<std::shared_ptr<StateMachineBehaviour>()> factory);
    template <class T>
    Builder& Behaviour() {
        return Behaviour([] { return std::make_shared<T>(); });
    }
    Builder& Event(float normalizedTime, std::function<void(Animator&)> action);
    Builder& DefaultState(std::string name);

    Builder& Transition(std::string from, std::string to);
    Builder& AnyStateTransition(std::string to, bool canTransitionToSelf = false);
    Builder& If(std::string parameter);
    Builder& IfNot(std::string parameter);
    Builder& Greater(std::string parameter, float threshold);
    Builder& Less(std::string parameter, float threshold);
    Builder& Equals(std::string parameter, int value);
    Builder& NotEqual(std::string parameter, int value);
    Builder& AfterExitTime(float normalizedTime);

    std::shared_ptr<const AnimatorController> Build();

private:
    AnimatorStateDefinition& LastState();
    AnimatorTransitionDefinition& LastTransition();
    Builder& Condition(ConditionMode mode, std::string parameter, float threshold);
    Builder& Parameter(std::string name, AnimatorParameterType type, float f, int i, bool b);

    std::shared_ptr<AnimatorController> _controller;
    std::string _defaultState;
};

// The id of a parameter or state name, as the animator's int overloads take it (stable across runs).
int AnimatorHash(std::string_view name) noexcept;

} // namespace Platform::Anim
