/*
 * Plays a controller's states as a state machine driven by time. Bind copies the parameter
 * defaults, creates the behaviours and picks the default state. After that the ticker calls
 * Advance, which moves the time, fires keyed events, samples the clip, takes at most one
 * transition and then runs the enter and update callbacks. The fields _state, _time and
 * _enterPending carry the position between steps. The state and parameter pointers lead into the
 * bound controller, so they are valid only while that controller is held and must be rebuilt by
 * Bind whenever it changes.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"

#include <cmath>

namespace Platform::Anim {

namespace {

void ReportUnknown(std::string_view what) {
    Core::Console::Warning("Animator: parameter '" + std::string(what) + "' does not exist");
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : _controller(std::move(controller)) {
    Bind();
}

// Only the controller and speed are taken over. Bind then calls the behaviour factories again, and
// the ticker stays idle until this copy is enabled.
Animator::Animator(const Animator& other) : ComponentT(other), _controller(other._controller), _speed(other._speed) {
    Bind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Dropping the old controller may free the definitions that _values and _state still point to,
    // so Bind has to follow before anything reads them.
    _controller = std::move(controller);
    Bind();
}

void Animator::Rebind() {
    Bind();
}

// Forgets the old state without calling OnStateExit. Clearing comes before the controller test, so
// binding null leaves an animator with no parameters and no state, which Advance ignores.
void Animator::Bind() {
    _values.clear();
    _behaviours.clear();
    _state = nullptr;
    _time = 0.f;
    _enterPending = false;
    if (!_controller) {
        return;
    }
    for (const auto& parameter : _controller->Parameters()) {
        _values.push_back(
            ParameterValue{&parameter, parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool});
    }
    for (const auto& state : _controller->States()) {
        // A list is added even for a state with no behaviours, because BehavioursOf finds a list
        // by the state's index.
        auto& list = _behaviours.emplace_back();
        for (const auto& factory : state.Behaviours) {
            list.push_back(factory());
        }
    }
    if (const auto* state = _controller->DefaultState()) {
        // Set directly instead of through Enter, since there is no state to leave. The pending
        // flag makes the next Advance announce the entry.
        _state = state;
        _enterPending = true;
    }
}

void Animator::OnEnable() {
    _ticker.Start([this](double delta) { Advance(static_cast<float>(delta)); });
}

void Animator::OnDisable() {
    _ticker.Stop();
}

Animator::ParameterValue* Animator::Find(std::string_view name) {
    for (auto& value : _values) {
        if (value.definition->Name == name) {
            return &value;
        }
    }
    return nullptr;
}

const Animator::ParameterValue* Animator::Find(std::string_view name) const {
    return const_cast<Animator*>(this)->Find(name);
}

// Looks up by hash alone, so if two names shared a hash the parameter declared first would be
// found.
Animator::ParameterValue* Animator::Find(int id) {
    for (auto& value : _values) {
        if (value.definition->Hash == id) {
            return &value;
        }
    }
    return nullptr;
}

const Animator::ParameterValue* Animator::Find(int id) const {
    return const_cast<Animator*>(this)->Find(id);
}

// Common path of the setters. Bool and Trigger accept each other's setters because both live in b,
// so SetBool on a trigger works, while SetFloat on an Int parameter only warns and leaves the
// value alone. Without a controller it does nothing, not even a warning.
void Animator::Set(ParameterValue* value, AnimatorParameterType type, float f, int i, bool b, std::string_view what) {
    if (!_controller) {
        return;
    }
    if (!value) {
        ReportUnknown(what);
        return;
    }
    const auto actual = value->definition->Type;
    const bool flags = (actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger) &&
                       (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger);
    if (actual != type && !flags) {
        Core::Console::Warning("Animator: parameter '" + value->definition->Name + "' has another type");
        return;
    }
    value->f = f;
    value->i = i;
    value->b = b;
}

void Animator::SetTrigger(std::string_view name) {
    Set(Find(name), AnimatorParameterType::Trigger, 0.f, 0, true, name);
}
void Animator::SetTrigger(int id) {
    Set(Find(id), AnimatorParameterType::Trigger, 0.f, 0, true, std::to_string(id));
}
void Animator::ResetTrigger(std::string_view name) {
    Set(Find(name), AnimatorParameterType::Trigger, 0.f, 0, false, name);
}
void Animator::ResetTrigger(int id) {
    Set(Find(id), AnimatorParameterType::Trigger, 0.f, 0, false, std::to_string(id));
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(Find(name), AnimatorParameterType::Bool, 0.f, 0, value, name);
}
void Animator::SetBool(int id, bool value) {
    Set(Find(id), AnimatorParameterType::Bool, 0.f, 0, value, std::to_string(id));
}
void Animator::SetInteger(std::string_view name, int value) {
    // The value is stored as a float too, so after SetInteger with 3 GetFloat reads 3 from the
    // same parameter.
    Set(Find(name), AnimatorParameterType::Int, static_cast<float>(value), value, false, name);
}
void Animator::SetInteger(int id, int value) {
    Set(Find(id), AnimatorParameterType::Int, static_cast<float>(value), value, false, std::to_string(id));
}
void Animator::SetFloat(std::string_view name, float value) {
    // The integer copy drops the fraction: after 2.7, GetInteger gives 2.
    Set(Find(name), AnimatorParameterType::Float, value, static_cast<int>(value), false, name);
}
void Animator::SetFloat(int id, float value) {
    Set(Find(id), AnimatorParameterType::Float, value, static_cast<int>(value), false, std::to_string(id));
}

// The getters neither warn nor check the type: an unknown name reads as false or zero, and
// HasParameter tells the two cases apart.
bool Animator::GetBool(std::string_view name) const {
    const auto* value = Find(name);
    return value && value->b;
}
bool Animator::GetBool(int id) const {
    const auto* value = Find(id);
    return value && value->b;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* value = Find(name);
    return value ? value->i : 0;
}
int Animator::GetInteger(int id) const {
    const auto* value = Find(id);
    return value ? value->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* value = Find(name);
    return value ? value->f : 0.f;
}
float Animator::GetFloat(int id) const {
    const auto* value = Find(id);
    return value ? value->f : 0.f;
}
bool Animator::IsParameterSet(std::string_view name) const {
    return GetBool(name);
}
bool Animator::HasParameter(std::string_view name) const noexcept {
    return _controller && _controller->FindParameter(name);
}

// Neither wrapped nor capped: 5 seconds into a state of length 2 gives 2.5. A state of length 0
// counts as finished and gives 1, so an exit time of 1 is met at once.
float Animator::NormalizedTime() const noexcept {
    if (!_state || _state->Length <= 0.f) {
        return _state ? 1.f : 0.f;
    }
    return _time / _state->Length;
}

float Animator::StateSpeed() const {
    if (_state->SpeedParameter.empty()) {
        return _state->Speed;
    }
    const auto* multiplier = Find(std::string_view(_state->SpeedParameter));
    return multiplier ? _state->Speed * multiplier->f : _state->Speed;
}

AnimatorStateInfo Animator::Info() const {
    AnimatorStateInfo info;
    if (!_state) {
        return info;
    }
    info.Name = _state->Name;
    info.ShortNameHash = _state->Hash;
    const float speed = std::fabs(StateSpeed());
    // Played at speed -4, a clip of length 2 lasts 0.5 seconds. At speed 0 the division is skipped
    // and the plain length is reported.
    info.Length = speed > 0.f ? _state->Length / speed : _state->Length;
    info.NormalizedTime = NormalizedTime();
    info.Speed = StateSpeed();
    info.Loop = _state->Loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        return {};
    }
    return Info();
}

const std::vector<std::shared_ptr<StateMachineBehaviour>>*
Animator::BehavioursOf(const AnimatorStateDefinition* state) {
    if (!state || !_controller) {
        return nullptr;
    }
    // The index comes from pointer distance, so the state must be an element of the bound
    // controller's own state list.
    const auto index = static_cast<std::size_t>(state - _controller->States().data());
    return index < _behaviours.size() ? &_behaviours[index] : nullptr;
}

// Exit callbacks run before _state changes, so their info describes the state being left. A state
// whose entry is still pending was never announced and gets no exit call either: after two Play
// calls between steps, only the second state is announced.
void Animator::Enter(const AnimatorStateDefinition& state, float normalizedTime) {
    if (_state && !_enterPending) {
        const auto info = Info();
        if (const auto* behaviours = BehavioursOf(_state)) {
            for (const auto& behaviour : *behaviours) {
                behaviour->OnStateExit(*this, info, 0);
            }
        }
    }
    _state = &state;
    // Starting at 0.25 in a state of length 2 sets the time to 0.5 seconds.
    _time = normalizedTime * state.Length;
    _enterPending = true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Layers above 0 are ignored silently; a negative layer is treated as layer 0.
    if (!_controller || layer > 0) {
        return;
    }
    const auto* state = _controller->FindState(stateName);
    if (!state) {
        Core::Console::Warning("Animator: state '" + std::string(stateName) + "' does not exist");
        return;
    }
    Enter(*state, normalizedTime);
}

// All conditions must hold, and an empty list holds. A transition with only an exit time is
// therefore taken as soon as that time is reached.
bool Animator::ConditionsHold(const AnimatorTransitionDefinition& transition) const {
    for (const auto& condition : transition.Conditions) {
        const auto* value = Find(condition.Parameter);
        if (!value) {
            return false;
        }
        const bool isInt = value->definition->Type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(value->i) : value->f;
        bool holds = false;
        switch (condition.Mode) {
        case ConditionMode::If:
            holds = value->b;
            break;
        case ConditionMode::IfNot:
            holds = !value->b;
            break;
        case ConditionMode::Greater:
            holds = number > condition.Threshold;
            break;
        case ConditionMode::Less:
            holds = number < condition.Threshold;
            break;
        case ConditionMode::Equals:
            holds = number == condition.Threshold;
            break;
        case ConditionMode::NotEqual:
            holds = number != condition.Threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Takes at most one transition per call. Needs a controller and a current state.
bool Animator::TryTransition() {
    const auto& transitions = _controller->Transitions();
    const AnimatorTransitionDefinition* chosen = nullptr;
    // From any state first, then from the current one, each in declaration order.
    for (const bool anyState : {true, false}) {
        for (const auto& transition : transitions) {
            if (transition.From.empty() != anyState) {
                continue;
            }
            if (!anyState && transition.From != _state->Name) {
                continue;
            }
            // Without this, an any-state transition whose Bool stays true would restart its own
            // target on every step.
            if (anyState && !transition.CanTransitionToSelf && transition.To == _state->Name) {
                continue;
            }
            // The normalised time counts whole loops, so an exit time of 0.75 is still passed at
            // 1.2, early in the second loop.
            if (transition.ExitTime && NormalizedTime() < *transition.ExitTime) {
                continue;
            }
            if (ConditionsHold(transition)) {
                chosen = &transition;
                break;
            }
        }
        if (chosen) {
            break;
        }
    }
    if (!chosen) {
        return false;
    }
    // Only the triggers of the chosen transition are consumed; those tested by rejected ones stay
    // set. Clearing comes before Enter so that a trigger set again by an exit callback is kept.
    for (const auto& condition : chosen->Conditions) {
        if (auto* value = Find(condition.Parameter);
            value && value->definition->Type == AnimatorParameterType::Trigger) {
            value->b = false;
        }
    }
    Enter(*_controller->FindState(chosen->To), 0.f);
    return true;
}

// Fires events in the range after from, up to and including to, so an event exactly on a step's
// border fires once and not again in the next step. Time that stands still or runs backwards fires
// nothing. Events go in declaration order, not in order of time.
void Animator::FireEvents(float from, float to) {
    if (!_state || _state->Events.empty() || to <= from) {
        return;
    }
    const auto& events = _state->Events;
    const auto* state = _state;
    for (const auto& event : events) {
        if (!event.Action) {
            continue;
        }
        if (state->Loop) {
            // Visits each loop the step touches. For an event at 0.25 and a step from 0.9 to 2.3,
            // the cycles 0, 1 and 2 give 0.25, 1.25 and 2.25, and the last two fire.
            for (float cycle = std::floor(from); cycle <= std::floor(to); cycle += 1.f) {
                const float at = cycle + event.NormalizedTime;
                // An action may move the animator to another state; the comparison then holds back
                // the remaining events of the old one.
                if (at > from && at <= to && _state == state) {
                    event.Action(*this);
                }
            }
        } else if (event.NormalizedTime > from && event.NormalizedTime <= to && _state == state) {
            event.Action(*this);
        }
    }
}

void Animator::NotifyEntered() {
    // Cleared before the callbacks, so a Play made inside one sets it again and that entry is
    // announced later.
    _enterPending = false;
    const auto info = Info();
    if (const auto* behaviours = BehavioursOf(_state)) {
        // Copied because a callback may rebind the animator, which clears _behaviours during the
        // walk.
        const auto list = *behaviours;
        for (const auto& behaviour : list) {
            behaviour->OnStateEnter(*this, info, 0);
        }
    }
    StateEntered.Raise(info);
}

bool Animator::SampleState() {
    if (!_state || !_state->Sample) {
        return false;
    }
    float t = NormalizedTime();
    // A looping state at 2.25 samples at 0.25; one that does not loop holds its end at 1.
    t = _state->Loop ? t - std::floor(t) : std::min(t, 1.f);
    _state->Sample(*this, t);
    return true;
}

void Animator::Advance(float seconds) {
    if (!_controller || !_state) {
        return;
    }
    // A callback below may bind another controller; the states being walked stay alive meanwhile.
    const auto controller = _controller;
    const float before = NormalizedTime();
    // Read now because an event action may set the flag through Play, and NotifyEntered clears it.
    const bool entering = _enterPending;
    // Both speeds multiply: 0.1 seconds at animator speed 2 and state speed 0.5 adds 0.1. Running
    // backwards stops at the start instead of going below 0.
    _time = std::max(0.f, _time + seconds * _speed * StateSpeed());
    // Events keyed at 0 fire on the first step of a state.
    FireEvents(entering ? before - 1e-6f : before, NormalizedTime());
    // The state leaving this frame still shows where it got to (its end, for an exit-time transition);
    // there is no blending, so the new state then shows its start at once.
    bool applied = SampleState();
    if (TryTransition()) {
        // SampleState stands first so that it runs even when applied is already true.
        applied = SampleState() || applied;
    }
    // Only a clip that animates something has properties to report.
    if (applied && HasGameObject()) {
        for (auto* listener : GetGameObject().GetComponents<IAnimatorListener>()) {
            listener->OnDidApplyAnimationProperties();
        }
    }
    if (_enterPending) {
        NotifyEntered();
    }
    // Looked up again, since the callbacks above may have changed the state. A newly entered state
    // gets its update in the same step as its entry.
    if (const auto* behaviours = BehavioursOf(_state)) {
        const auto info = Info();
        const auto list = *behaviours;
        for (const auto& behaviour : list) {
            behaviour->OnStateUpdate(*this, info, 0);
        }
    }
}

} // namespace Platform::Anim
