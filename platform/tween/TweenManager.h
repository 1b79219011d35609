#pragma once

#include "platform/core/Subscription.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform::Engine {
class Engine;
class Object;
} // namespace Platform::Engine

namespace Platform::Tween {

// Runs the top-level tweens of one Engine in its FramePhase::Animations, each on scaled or unscaled
// time. It is made on first use and goes away with its engine; tweens still running then are dropped
// without their callbacks, and whoever awaited them is torn down like any other wait of that engine.
class TweenManager {
public:
    explicit TweenManager(Engine::Engine& engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The manager of Engine::Current(), made on first use; InvalidOperationException without an engine.
    static TweenManager& Current();
    // The manager of Engine::Current() if it has one.
    static TweenManager* TryCurrent() noexcept;

    void Add(TweenPtr tween);

    // Tweens whose target is `target` (top-level, still active), in the order they were made.
    std::vector<TweenPtr> TweensOf(const Engine::Object* target) const;
    // Only those with the given id.
    std::vector<TweenPtr> TweensOf(const Engine::Object* target, std::string_view id) const;
    // Kills every tween of `target` (completing each first when asked); answers how many.
    int Kill(const Engine::Object* target, bool complete = false);
    int KillById(const Engine::Object* target, std::string_view id, bool complete = false);
    int Complete(const Engine::Object* target);
    int KillAll(bool complete = false);
    // Top-level tweens not yet killed.
    std::size_t ActiveCount() const noexcept;

private:
    void Update();

    Engine::Engine* _engine;
    std::vector<TweenPtr> _tweens;
    std::int64_t _lastScaledNs;
    std::int64_t _lastUnscaledNs;
};

} // namespace Platform::Tween
