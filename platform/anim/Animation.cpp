/*
 * Plays clips on a game object through a list of named states. While the component is enabled, a
 * ticker calls Advance, which moves the enabled states' times, wraps or clamps them and samples
 * the poses. Play and Stop pose nothing themselves: the object changes at the next Advance or
 * Sample.
 */
#include "platform/anim/Animation.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Platform::Anim {

// Wrap is declared before _clip and so is initialised first, while the clip parameter has not yet
// been moved from.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : Wrap(clip ? clip->Wrap : WrapMode::Once), _name(std::move(name)), _clip(std::move(clip)) {}

Animation::Animation(const Animation& other)
    : ComponentT(other), Clip(other.Clip), PlayAutomatically(other.PlayAutomatically) {
    // States are rebuilt, not shared, so Time, Weight and Enabled fall back to their defaults and
    // the copy starts idle.
    for (const auto& state : other._states) {
        auto copy = std::make_unique<AnimationState>(state->Name(), state->Clip());
        copy->Speed = state->Speed;
        copy->Wrap = state->Wrap;
        _states.push_back(std::move(copy));
    }
}

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (name.empty() && clip) {
        name = clip->Name;
    }
    RemoveClip(name);
    // Each state is allocated on its own, so the returned reference survives later additions, but
    // not the removal or replacement of this state.
    _states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    return *_states.back();
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_states, [name](const auto& state) { return state->Name() == name; });
}

AnimationState* Animation::GetState(std::string_view name) noexcept {
    for (const auto& state : _states) {
        if (state->Name() == name) {
            return state.get();
        }
    }
    return nullptr;
}

std::vector<AnimationState*> Animation::States() const {
    std::vector<AnimationState*> result;
    for (const auto& state : _states) {
        result.push_back(state.get());
    }
    return result;
}

bool Animation::Play(std::string_view name) {
    // Looked up first, so an unknown name leaves whatever is playing untouched.
    auto* target = GetState(name);
    if (!target) {
        return false;
    }
    for (const auto& state : _states) {
        if (state.get() != target && state->Enabled) {
            state->Enabled = false;
            state->Time = 0.f;
        }
    }
    target->Enabled = true;
    target->Weight = 1.f;
    return true;
}

bool Animation::Play() {
    if (!Clip) {
        return false;
    }
    for (const auto& state : _states) {
        // Matched by clip, since it may have been added under another name.
        if (state->Clip() == Clip) {
            return Play(state->Name());
        }
    }
    return Play(AddClip(Clip).Name());
}

void Animation::Stop() {
    for (const auto& state : _states) {
        state->Enabled = false;
        state->Time = 0.f;
    }
}

void Animation::Stop(std::string_view name) {
    if (auto* state = GetState(name)) {
        state->Enabled = false;
        state->Time = 0.f;
    }
}

bool Animation::IsPlaying() const noexcept {
    return std::any_of(_states.begin(), _states.end(), [](const auto& state) { return state->Enabled; });
}

bool Animation::IsPlaying(std::string_view name) const noexcept {
    return std::any_of(_states.begin(), _states.end(),
                       [name](const auto& state) { return state->Enabled && state->Name() == name; });
}

void Animation::Sample() {
    if (!HasGameObject()) {
        return;
    }
    auto& object = GetGameObject();
    for (const auto& state : _states) {
        // Weight only switches a state on or off here: 0.3 samples the same pose as 1.
        if (state->Enabled && state->Weight > 0.f && state->Clip()) {
            state->Clip()->SampleAnimation(object, state->Time);
        }
    }
}

void Animation::Advance(float seconds) {
    for (const auto& state : _states) {
        if (!state->Enabled) {
            continue;
        }
        const float length = state->Length();
        state->Time += seconds * state->Speed;
        if (state->Wrap == WrapMode::Loop) {
            if (length > 0.f) {
                // Rounding down also covers backward play: with length 2, a time of 2.25 becomes
                // 0.25 and -0.25 becomes 1.75.
                state->Time -= std::floor(state->Time / length) * length;
            }
            continue;
        }
        // Tested before the clamp and by direction: at speed -1 a Once state standing at time 0
        // ends on its first step, so backward play needs Time set beforehand.
        const bool pastEnd = state->Speed >= 0.f ? state->Time >= length : state->Time <= 0.f;
        state->Time = std::clamp(state->Time, 0.f, length);
        if (pastEnd && state->Wrap == WrapMode::Once && state->Clip() && HasGameObject()) {
            // Show the last pose once, then stop.
            if (state->Weight > 0.f) {
                // The Sample call below skips disabled states, so the final pose has to be applied
                // here.
                state->Clip()->SampleAnimation(GetGameObject(), state->Time);
            }
            state->Enabled = false;
        }
    }
    Sample();
}

void Animation::Start() {
    if (PlayAutomatically && Clip && !IsPlaying()) {
        Play();
    }
}

void Animation::OnEnable() {
    _ticker.Start([this](double delta) { Advance(static_cast<float>(delta)); });
}

void Animation::OnDisable() {
    // States keep Enabled and Time, so playback goes on from the same point once the component is
    // enabled again.
    _ticker.Stop();
}

} // namespace Platform::Anim
