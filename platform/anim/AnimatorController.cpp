/*
 * Holds the lookups on a finished controller and the builder that assembles one. Builder calls
 * append states, parameters and transitions to a controller the builder owns, and the calls that
 * refine a state or transition act on the one declared last. References between them are kept as
 * names and checked only in Build, so a transition may name a state that is declared later. Build
 * then hands the controller out as const, which lets animators keep pointers into its lists.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace Platform::Anim {

int AnimatorHash(std::string_view name) noexcept {
    // FNV-1a: cheap, and the same id every run so that ids may be kept in constants.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Going through an unsigned byte keeps ids equal whether char is signed or not on the
        // platform.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Ids may be negative: an empty name leaves 2166136261, which becomes -2128831035.
    return static_cast<int>(hash);
}

// Null when no states were declared; an animator bound to such a controller has no current state
// and does not advance.
const AnimatorStateDefinition* AnimatorController::DefaultState() const noexcept {
    return _states.empty() ? nullptr : &_states[_defaultState];
}

// The pointer leads into the state list, so while building it holds only until the next State
// call, which may move the list.
const AnimatorStateDefinition* AnimatorController::FindState(std::string_view name) const noexcept {
    const auto it = std::find_if(_states.begin(), _states.end(), [name](const auto& s) { return s.Name == name; });
    return it == _states.end() ? nullptr : &*it;
}

// Only names are checked for duplicates, so with equal hashes the state declared first is
// returned.
const AnimatorStateDefinition* AnimatorController::FindState(int hash) const noexcept {
    const auto it = std::find_if(_states.begin(), _states.end(), [hash](const auto& s) { return s.Hash == hash; });
    return it == _states.end() ? nullptr : &*it;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const noexcept {
    const auto it =
        std::find_if(_parameters.begin(), _parameters.end(), [name](const auto& p) { return p.Name == name; });
    return it == _parameters.end() ? nullptr : &*it;
}

AnimatorController::Builder::Builder(std::string name) : _controller(std::make_shared<AnimatorController>()) {
    _controller->_name = std::move(name);
}

// Shared by the four typed declarations, so one name cannot serve two types. Defaults are passed
// for all three value fields, with zero or false in those the type does not use.
AnimatorController::Builder& AnimatorController::Builder::Parameter(std::string name, AnimatorParameterType type,
                                                                    float f, int i, bool b) {
    if (_controller->FindParameter(name)) {
        throw Core::ArgumentException("The parameter '" + name + "' is declared twice", "name");
    }
    AnimatorParameter parameter;
    // Hashed before the name is moved away on the next line.
    parameter.Hash = AnimatorHash(name);
    parameter.Name = std::move(name);
    parameter.Type = type;
    parameter.DefaultFloat = f;
    parameter.DefaultInt = i;
    parameter.DefaultBool = b;
    _controller->_parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Float(std::string name, float defaultValue) {
    return Parameter(std::move(name), AnimatorParameterType::Float, defaultValue, 0, false);
}

AnimatorController::Builder& AnimatorController::Builder::Int(std::string name, int defaultValue) {
    return Parameter(std::move(name), AnimatorParameterType::Int, 0.f, defaultValue, false);
}

AnimatorController::Builder& AnimatorController::Builder::Bool(std::string name, bool defaultValue) {
    return Parameter(std::move(name), AnimatorParameterType::Bool, 0.f, 0, defaultValue);
}

AnimatorController::Builder& AnimatorController::Builder::Trigger(std::string name) {
    return Parameter(std::move(name), AnimatorParameterType::Trigger, 0.f, 0, false);
}

// A negative length is raised to 0. Such a state counts as finished from its first step, because
// the animator reports its normalised time as 1.
AnimatorController::Builder& AnimatorController::Builder::State(std::string name, float length, bool loop) {
    if (_controller->FindState(name)) {
        throw Core::ArgumentException("The state '" + name + "' is declared twice", "name");
    }
    AnimatorStateDefinition state;
    state.Hash = AnimatorHash(name);
    state.Name = std::move(name);
    state.Length = std::max(0.f, length);
    state.Loop = loop;
    _controller->_states.push_back(std::move(state));
    return *this;
}

// The reference is meant for immediate use, as a further State call may move the list. Transitions
// declared in between do not matter: state settings still go to the last state.
AnimatorStateDefinition& AnimatorController::Builder::LastState() {
    if (_controller->_states.empty()) {
        throw Core::InvalidOperationException("Declare a state first");
    }
    return _controller->_states.back();
}

AnimatorTransitionDefinition& AnimatorController::Builder::LastTransition() {
    if (_controller->_transitions.empty()) {
        throw Core::InvalidOperationException("Declare a transition first");
    }
    return _controller->_transitions.back();
}

AnimatorController::Builder& AnimatorController::Builder::Speed(float speed) {
    LastState().Speed = speed;
    return *this;
}

// Kept as a name, so the parameter may be declared afterwards; Build requires it to exist and to
// be a Float.
AnimatorController::Builder& AnimatorController::Builder::SpeedParameter(std::string parameter) {
    LastState().SpeedParameter = std::move(parameter);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Sample(std::function<void(Animator&, float)> sample) {
    LastState().Sample = std::move(sample);
    return *this;
}

// The factory is stored here and run by each animator when it binds, once per binding, so
// behaviours are not created while building.
AnimatorController::Builder&
AnimatorController::Builder::Behaviour(std::function<std::shared_ptr<StateMachineBehaviour>()> factory) {
    if (!factory) {
        throw Core::ArgumentNullException("factory");
    }
    LastState().Behaviours.push_back(std::move(factory));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Event(float normalizedTime,
                                                                std::function<void(Animator&)> action) {
    LastState().Events.push_back(AnimatorStateEvent{normalizedTime, std::move(action)});
    return *this;
}

// The name is looked up in Build, so this may come before the state's declaration. A later call
// replaces an earlier one.
AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name) {
    _defaultState = std::move(name);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(std::string from, std::string to) {
    // An empty source is how an any-state transition is marked, so accepting one here would
    // silently change the transition's meaning.
    if (from.empty()) {
        throw Core::ArgumentException("A transition needs its source state; use AnyStateTransition", "from");
    }
    AnimatorTransitionDefinition transition;
    transition.From = std::move(from);
    transition.To = std::move(to);
    _controller->_transitions.push_back(std::move(transition));
    return *this;
}

// From stays empty, which makes the animator try this transition from whatever state it is in,
// before those of the current state.
AnimatorController::Builder& AnimatorController::Builder::AnyStateTransition(std::string to, bool canTransitionToSelf) {
    AnimatorTransitionDefinition transition;
    transition.To = std::move(to);
    transition.CanTransitionToSelf = canTransitionToSelf;
    _controller->_transitions.push_back(std::move(transition));
    return *this;
}

// Conditions on one transition add up and must hold together. Alternatives need separate
// transitions, of which the first declared match wins.
AnimatorController::Builder& AnimatorController::Builder::Condition(ConditionMode mode, std::string parameter,
                                                                    float threshold) {
    LastTransition().Conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::If(std::string parameter) {
    return Condition(ConditionMode::If, std::move(parameter), 0.f);
}

AnimatorController::Builder& AnimatorController::Builder::IfNot(std::string parameter) {
    return Condition(ConditionMode::IfNot, std::move(parameter), 0.f);
}

AnimatorController::Builder& AnimatorController::Builder::Greater(std::string parameter, float threshold) {
    return Condition(ConditionMode::Greater, std::move(parameter), threshold);
}

AnimatorController::Builder& AnimatorController::Builder::Less(std::string parameter, float threshold) {
    return Condition(ConditionMode::Less, std::move(parameter), threshold);
}

// The integer is compared as a float, on both sides, which is exact up to 16777216 in size.
AnimatorController::Builder& AnimatorController::Builder::Equals(std::string parameter, int value) {
    return Condition(ConditionMode::Equals, std::move(parameter), static_cast<float>(value));
}

AnimatorController::Builder& AnimatorController::Builder::NotEqual(std::string parameter, int value) {
    return Condition(ConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
}

// Combines with any conditions on the same transition. On a looping state 1.5 means halfway
// through the second loop. A second call overwrites the first.
AnimatorController::Builder& AnimatorController::Builder::AfterExitTime(float normalizedTime) {
    LastTransition().ExitTime = normalizedTime;
    return *this;
}

// Checks everything before giving the controller away, so when it throws, the builder still holds
// all that was declared.
std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() {
    auto& c = *_controller;
    if (!_defaultState.empty()) {
        const auto* state = c.FindState(_defaultState);
        if (!state) {
            throw Core::ArgumentException("Unknown default state '" + _defaultState + "'", "defaultState");
        }
        // Stored as an index: a default state declared third gives 2.
        c._defaultState = static_cast<std::size_t>(state - c._states.data());
    }
    for (const auto& state : c._states) {
        if (state.SpeedParameter.empty()) {
            continue;
        }
        const auto* parameter = c.FindParameter(state.SpeedParameter);
        // The animator multiplies by the parameter's float value only, so another type would not
        // supply the speed.
        if (!parameter || parameter->Type != AnimatorParameterType::Float) {
            throw Core::ArgumentException("The speed of state '" + state.Name + "' needs a float parameter '" +
                                              state.SpeedParameter + "'",
                                          "speedParameter");
        }
    }
    for (const auto& transition : c._transitions) {
        if (!transition.From.empty() && !c.FindState(transition.From)) {
            throw Core::ArgumentException("Unknown state '" + transition.From + "' in a transition", "from");
        }
        // The animator dereferences the target's lookup without a test and relies on this check.
        if (!c.FindState(transition.To)) {
            throw Core::ArgumentException("Unknown state '" + transition.To + "' in a transition", "to");
        }
        for (const auto& condition : transition.Conditions) {
            const auto* parameter = c.FindParameter(condition.Parameter);
            if (!parameter) {
                throw Core::ArgumentException("Unknown parameter '" + condition.Parameter + "' in a transition",
                                              "parameter");
            }
            const bool flag =
                parameter->Type == AnimatorParameterType::Bool || parameter->Type == AnimatorParameterType::Trigger;
            const bool flagMode = condition.Mode == ConditionMode::If || condition.Mode == ConditionMode::IfNot;
            // Flags go with If and IfNot, numbers with the comparisons. Greater on a Bool gives
            // true against false and throws, as does If on an Int with false against true.
            if (flag != flagMode) {
                throw Core::ArgumentException("The condition on '" + condition.Parameter + "' does not fit its type",
                                              "parameter");
            }
        }
    }
    auto built = std::move(_controller);
    // The builder gets a fresh controller, so further calls on it cannot alter the one just handed
    // out, which animators treat as fixed.
    _controller = std::make_shared<AnimatorController>();
    return built;
}

} // namespace Platform::Anim
