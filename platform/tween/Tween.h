#pragma once

#include "platform/core/Subscription.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Tween {

class Sequence;
class TweenManager;

enum class LoopType {
    // Every loop runs from the start values to the end values again.
    Restart,
    // Odd loops run backwards.
    Yoyo,
};

// A value animated over time by the current Engine's tween manager, in FramePhase::Animations. Tweens are
// made by the functions of Tweens.h, start playing at once and advance from the next Animations phase on.
// Start values are read when the tween first starts (after its delay), so a tween made now picks up
// whatever the object shows by then.
//
// A tween ends in one of two ways:
//   complete   it reached its end (or Complete() jumped there): OnComplete runs, and with auto-kill
//              (the default) it is then killed;
//   kill       Kill() or the end after completion: OnKill runs and the tween never runs again.
// A tween whose target object is destroyed is killed without running any callback, since they would
// touch a dead object; awaits on it end with a cancellation.
//
// Setters return the tween, so a tween can be configured in one expression:
//     Tweens::Move(transform, to, 0.5f)->SetEase(Ease::InCubic)->SetDelay(0.1f);
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    using Callback = std::function<void()>;
    // Applies the eased progress (0 at the start values, 1 at the end values; beyond for overshooting
    // eases) to the animated value.
    using Applier = std::function<void(float)>;
    // Reads the start values when the tween starts.
    using Starter = std::function<void()>;

    // A tween made here belongs to no manager: it runs only once added to a sequence. Tweens.h makes
    // playing ones.
    Tween(float duration, Applier apply, Starter start = {});
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Configuration. Changing these while the tween runs takes effect from the next frame.
    Ptr SetEase(Ease ease, float overshoot = DefaultOvershoot, float period = DefaultPeriod);
    Ptr SetEase(EaseCurve curve);
    // Seconds before the first start; counted once, not per loop.
    Ptr SetDelay(float seconds);
    // -1 loops for ever. A sequence treats an endless child as one loop.
    Ptr SetLoops(int loops, LoopType type = LoopType::Restart);
    // A speed factor of this tween alone (2 runs it twice as fast).
    Ptr SetTimeScale(float scale);
    // True to run on unscaled time, unaffected by the engine's time scale.
    Ptr SetUpdate(bool ignoreTimeScale);
    // False keeps a completed tween until it is killed.
    Ptr SetAutoKill(bool autoKill);
    // The object the tween animates: Tweens::Kill(target) finds it, and destroying the object kills it.
    Ptr SetTarget(Engine::Object* target);
    // A name that tells this tween from others on the same target (Tweens::Kill(target, id)).
    Ptr SetId(std::string id);

    // Callbacks; setting one replaces the previous one. Exceptions thrown by them are logged.
    Ptr OnStart(Callback callback);
    Ptr OnUpdate(Callback callback);
    // After every loop, the last one included.
    Ptr OnStepComplete(Callback callback);
    Ptr OnComplete(Callback callback);
    Ptr OnKill(Callback callback);

    // Control of a top-level tween (a tween inside a sequence follows its sequence and ignores these).
    void Pause();
    void Play();
    void TogglePause();
    // Jumps to the end values and completes (then is killed when auto-kill is on). An endless tween
    // completes at the end of its current loop. Nothing for a killed or completed tween.
    void Complete();
    // Stops the tween for good; with `complete` it jumps to the end and completes first.
    void Kill(bool complete = false);

    bool IsActive() const noexcept { return !_killed; }
    bool IsPlaying() const noexcept { return !_killed && _playing && !_completed; }
    bool IsComplete() const noexcept { return _completed; }
    bool HasStarted() const noexcept { return _started; }
    bool IsNested() const noexcept { return _parent != nullptr; }
    // Seconds of one loop.
    float Duration() const noexcept { return _duration; }
    float Delay() const noexcept { return _delay; }
    int Loops() const noexcept { return _loops; }
    int CompletedLoops() const noexcept { return _completedLoops; }
    float TimeScale() const noexcept { return _timeScale; }
    bool IgnoresTimeScale() const noexcept { return _ignoreTimeScale; }
    // Seconds played so far, the delay included.
    double Elapsed() const noexcept { return _elapsed; }
    // Delay plus every loop; 0 for an endless tween.
    double FullDuration() const noexcept;
    // The target set with SetTarget while it is alive, else null.
    Engine::Object* Target() const noexcept { return _target.Get(); }
    bool HasTarget() const noexcept { return _hasTarget; }
    const std::string& Id() const noexcept { return _id; }

    // Runs once when the tween is done: with true when it completed, with false when it was killed
    // before completing. At once when that already happened.
    Core::Subscription SubscribeFinished(std::function<void(bool completed)> handler);

protected:
    // Applies the eased progress of the current loop; a sequence places its children instead.
    virtual void Apply(float easedProgress);
    virtual void StartValues();
    // A sequence rewinds its callbacks when it loops.
    virtual void LoopRestarted() {}
    // A sequence kills or abandons its children with itself.
    virtual void KillChildren(bool runCallbacks) { (void)runCallbacks; }
    virtual void AbandonChildren() {}
    // Runs a user callback, logging what it throws. Taken by value: the callback may kill its tween,
    // which drops the stored one while it runs.
    static void Guard(Callback callback);

    void SetDuration(float duration) noexcept { _duration = duration; }

private:
    friend class Sequence;
    friend class TweenManager;

    // Moves a top-level tween on by `seconds` of its clock (before its own time scale).
    void Advance(double seconds);
    // Places the tween at `elapsed` seconds (delay included): starts it, applies the values and
    // raises the step and completion callbacks that this move crosses.
    void GoTo(double elapsed);
    void JumpToEnd();
    void RaiseFinished(bool completed);
    // Marks the tween killed; runs OnKill (and its children's) when asked; drops every callback.
    void MarkKilled(bool runCallbacks);
    // Dropped with the engine: callbacks and waiters are released without running.
    void Abandon();
    float Eased(float progress) const;
    bool TargetLost() const noexcept { return _hasTarget && !_target; }

    float _duration;
    float _delay = 0.f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    float _timeScale = 1.f;
    bool _ignoreTimeScale = false;
    bool _autoKill = true;
    Ease _ease = DefaultEase;
    float _overshoot = DefaultOvershoot;
    float _period = DefaultPeriod;
    EaseCurve _curve;

    Applier _apply;
    Starter _start;
    Callback _onStart;
    Callback _onUpdate;
    Callback _onStepComplete;
    Callback _onComplete;
    Callback _onKill;
    struct FinishListener {
        std::uint64_t id;
        std::function<void(bool)> handler;
    };
    std::vector<FinishListener> _finishListeners;
    std::uint64_t _nextListenerId = 1;
    bool _finishRaised = false;
    bool _finishedCompleted = false;

    Engine::Ref<Engine::Object> _target;
    std::string _id;
    bool _hasTarget = false;
    Sequence* _parent = nullptr;

    double _elapsed = 0.0;
    int _completedLoops = 0;
    int _lastLoop = 0;
    bool _started = false;
    bool _completed = false;
    bool _killed = false;
    bool _playing = true;
    bool _completing = false;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace Platform::Tween
