/*
 * Drives one animated value through delay, start, loops, easing and completion. Advance moves a
 * top-level tween by its clock, a sequence calls GoTo on its children directly, and Complete and
 * Kill reach GoTo through JumpToEnd, so GoTo is where progress and callbacks are worked out. User
 * callbacks can kill the tween at many points, which is why _killed is tested again after they
 * run. MarkKilled and Abandon are the two ways out: the first tells the finish listeners, the
 * second drops them silently.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Platform::Tween {

namespace {
// Float steps of a frame clock rarely add up to a duration exactly; this much short of the end counts as
// the end.
constexpr double EndTolerance = 1e-7;
} // namespace

Tween::Tween(float duration, Applier apply, Starter start)
    : _duration(duration > 0.f ? duration : 0.f), _apply(std::move(apply)), _start(std::move(start)) {}

Tween::~Tween() = default;

TweenPtr Tween::SetEase(Ease ease, float overshoot, float period) {
    _ease = ease;
    _overshoot = overshoot;
    _period = period;
    // Eased prefers a custom curve, so a leftover one would hide the ease chosen here.
    _curve = nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetEase(EaseCurve curve) {
    _curve = std::move(curve);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    _delay = seconds > 0.f ? seconds : 0.f;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 and 0 becomes 1, so later code can rely on at least one loop
    // or the endless mark.
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return shared_from_this();
}

TweenPtr Tween::SetTimeScale(float scale) {
    _timeScale = scale > 0.f ? scale : 0.f;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    _ignoreTimeScale = ignoreTimeScale;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Engine::Object* target) {
    _target = target;
    // Kept apart from _target so that TargetLost can tell a destroyed target from one that was
    // never set.
    _hasTarget = target != nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    _id = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) {
    _onStart = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnStepComplete(Callback callback) {
    _onStepComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(Callback callback) {
    _onKill = std::move(callback);
    return shared_from_this();
}

void Tween::Pause() {
    if (!_parent) {
        _playing = false;
    }
}

void Tween::Play() {
    if (!_parent) {
        _playing = true;
    }
}

void Tween::TogglePause() {
    if (!_parent) {
        _playing = !_playing;
    }
}

double Tween::FullDuration() const noexcept {
    if (_loops < 0) {
        return 0.0;
    }
    // A delay of 0.5 with three loops of 2 seconds gives 6.5; the delay counts once.
    return static_cast<double>(_delay) + static_cast<double>(_duration) * _loops;
}

void Tween::Complete() {
    if (_killed || _completed || _parent || _completing) {
        return;
    }
    // Callbacks may drop the last outside reference, so this one keeps the tween alive until the
    // method returns.
    auto self = shared_from_this();
    JumpToEnd();
    if (_completed && _autoKill && !_killed) {
        MarkKilled(true);
    }
}

void Tween::Kill(bool complete) {
    if (_killed || _parent) {
        return;
    }
    auto self = shared_from_this();
    if (complete && !_completed && !_completing) {
        JumpToEnd();
        // A callback during the jump may already have killed the tween.
        if (_killed) {
            return;
        }
    }
    MarkKilled(true);
}

void Tween::JumpToEnd() {
    // Callbacks run on the way (OnUpdate among them) may ask for the end again; once is enough.
    _completing = true;
    if (_loops < 0) {
        // Gives an endless tween a finite end: if it is in loop 2, counted from 0, _loops becomes
        // 3 and the jump lands at the end of that loop. The tween stays finite afterwards.
        _loops = _lastLoop + 1;
    }
    GoTo(FullDuration());
    _completing = false;
}

Core::Subscription Tween::SubscribeFinished(std::function<void(bool completed)> handler) {
    if (!handler) {
        return {};
    }
    // A late subscriber is called at once with the stored outcome and has nothing to unsubscribe
    // from.
    if (_finishRaised) {
        handler(_finishedCompleted);
        return {};
    }
    const auto id = _nextListenerId++;
    _finishListeners.push_back(FinishListener{id, std::move(handler)});
    // Held weakly, so that a kept subscription does not keep the tween alive.
    std::weak_ptr<Tween> weak = weak_from_this();
    return Core::Subscription([weak, id] {
        if (auto tween = weak.lock()) {
            std::erase_if(tween->_finishListeners, [id](const FinishListener& l) { return l.id == id; });
        }
    });
}

void Tween::Advance(double seconds) {
    if (_killed || _parent || !_playing || _completed) {
        return;
    }
    auto self = shared_from_this();
    if (TargetLost()) {
        MarkKilled(false);
        return;
    }
    _elapsed += seconds * static_cast<double>(_timeScale);
    // GoTo receives the value just stored, so a move from here never counts as a rewind; only a
    // direct GoTo can be one.
    GoTo(_elapsed);
    if (_completed && _autoKill && !_killed) {
        MarkKilled(true);
    }
}

void Tween::Apply(float easedProgress) {
    if (_apply) {
        _apply(easedProgress);
    }
}

void Tween::StartValues() {
    if (_start) {
        _start();
    }
}

void Tween::Guard(Callback callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& error) {
        Core::Console::Error(std::string("Tween callback failed: ") + error.what());
    } catch (...) {
        Core::Console::Error("Tween callback failed");
    }
}

float Tween::Eased(float progress) const {
    if (_curve) {
        return _curve(std::clamp(progress, 0.f, 1.f));
    }
    return Evaluate(_ease, progress, _overshoot, _period);
}

void Tween::GoTo(double elapsed) {
    if (_killed) {
        return;
    }
    // Compared before _elapsed is overwritten below.
    const bool rewound = elapsed < _elapsed;
    _elapsed = std::max(0.0, elapsed);
    const double time = _elapsed - _delay;
    if (time < 0.0) {
        // A parent moved back to before this tween began: show the start values again.
        if (_started) {
            _lastLoop = 0;
            _completedLoops = 0;
            _completed = false;
            Apply(Eased(0.f));
        }
        return;
    }
    if (!_started) {
        // Stays true when a sequence moves the tween back, so the start values are read and
        // OnStart runs only once. The values are read before OnStart, so changes made by that
        // callback do not alter them.
        _started = true;
        StartValues();
        Guard(_onStart);
        if (_killed) {
            return;
        }
    }

    const bool endless = _loops < 0;
    int loop = 0;
    double progress = 1.0;
    bool finished = false;
    if (_duration <= 0.f) {
        // Without a length there is nothing to divide by, so the tween goes straight to its last
        // loop and finishes. An endless one finishes after a single loop.
        loop = endless ? 0 : _loops - 1;
        finished = true;
    } else {
        const double duration = _duration;
        if (!endless && time >= duration * _loops - EndTolerance) {
            loop = _loops - 1;
            finished = true;
        } else {
            // With a duration of 2 and a time of 5 this gives loop 2 and progress 0.5.
            loop = static_cast<int>(std::floor(time / duration));
            progress = std::clamp((time - loop * duration) / duration, 0.0, 1.0);
        }
    }

    if (rewound || loop < _lastLoop) {
        // Moved back by its sequence: the loops ahead count again.
        _completedLoops = std::min(_completedLoops, loop);
    } else if (loop > _lastLoop) {
        // Finish the loop this frame left, so that a sequence's late children and callbacks are not
        // skipped by a frame that crosses the loop's end.
        const bool backwards = _loopType == LoopType::Yoyo && _lastLoop % 2 == 1;
        // An odd yoyo loop ends at the start values, hence 0 instead of 1.
        Apply(Eased(backwards ? 0.f : 1.f));
        if (_killed) {
            return;
        }
        // Yoyo loops skip this, so a sequence's callbacks that have fired do not fire again on the
        // way back.
        if (_loopType == LoopType::Restart) {
            LoopRestarted();
        }
    }
    _lastLoop = loop;

    float p = static_cast<float>(progress);
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) {
        // Flipped before easing, so the way back retraces the same curve: a quarter into an odd
        // loop shows the eased value of 0.75.
        p = 1.f - p;
    }
    Apply(Eased(p));
    Guard(_onUpdate);
    if (_killed) {
        return;
    }

    const int loopsDone = finished ? loop + 1 : loop;
    // A move that crosses three loop ends in one frame runs OnStepComplete three times. The count
    // rises before the callback, so a nested GoTo does not report the same loop twice.
    while (_completedLoops < loopsDone) {
        ++_completedLoops;
        Guard(_onStepComplete);
        if (_killed) {
            return;
        }
    }
    if (finished && !_completed) {
        // Set before OnComplete runs, so that a call to Complete from inside it does nothing.
        _completed = true;
        Guard(_onComplete);
        if (!_killed) {
            RaiseFinished(true);
        }
    } else if (!finished) {
        // A child moved back from its end can complete again and run OnComplete again, though the
        // finish listeners are told only once.
        _completed = false;
    }
}

void Tween::RaiseFinished(bool completed) {
    if (_finishRaised) {
        return;
    }
    _finishRaised = true;
    _finishedCompleted = completed;
    // Moved out because a handler may subscribe or unsubscribe during the walk. With _finishRaised
    // already set, a new subscriber is called at once and not queued.
    auto listeners = std::move(_finishListeners);
    _finishListeners.clear();
    for (auto& listener : listeners) {
        if (listener.handler) {
            listener.handler(completed);
        }
    }
}

void Tween::MarkKilled(bool runCallbacks) {
    if (_killed) {
        return;
    }
    // Set before any callback runs, so that a Kill from inside OnKill returns at once.
    _killed = true;
    _playing = false;
    KillChildren(runCallbacks);
    auto onKill = std::move(_onKill);
    if (runCallbacks) {
        Guard(onKill);
    }
    // Callbacks often hold the tween or its target; dropping them breaks those cycles.
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onStepComplete = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
    // Does nothing when completion was already reported, so listeners that heard true do not hear
    // false as well.
    RaiseFinished(false);
}

void Tween::Abandon() {
    _killed = true;
    _playing = false;
    AbandonChildren();
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onStepComplete = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
    _apply = nullptr;
    _start = nullptr;
    // Taken out of the member first, so that code run while the handlers are destroyed finds an
    // empty list.
    auto listeners = std::move(_finishListeners);
    _finishListeners.clear();
    listeners.clear();
}

} // namespace Platform::Tween
