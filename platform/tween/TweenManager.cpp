/*
 * Keeps the running tweens of one engine and moves them on once per Animations phase. Current
 * finds or creates the manager through a registry keyed by engine, and the phase handler both owns
 * it and calls Update. Update measures the time passed on the scaled and unscaled clocks, advances
 * the tweens and then sweeps out those that are killed or belong to a sequence. Between sweeps
 * such tweens may still be in the list, so the queries filter them out themselves.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>

namespace Platform::Tween {

namespace {

struct Registration {
    Engine::Engine* engine;
    std::weak_ptr<TweenManager> manager;
};

// The managers by engine. Each manager is owned by its engine's phase handler and so dies with the
// engine; an entry whose manager is gone is stale even if a new engine reuses the address.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

} // namespace

// Both clocks start at the present time, so the first Update covers only the time since the
// manager was made.
TweenManager::TweenManager(Engine::Engine& engine)
    : _engine(&engine), _lastScaledNs(engine.GameTimeNs()), _lastUnscaledNs(engine.UnscaledTimeNs()) {}

TweenManager::~TweenManager() {
    // Abandoning a tween releases user callbacks and whatever they hold. Working from a local list
    // keeps the walk valid if that reaches _tweens.
    auto tweens = std::move(_tweens);
    _tweens.clear();
    for (auto& tween : tweens) {
        tween->Abandon();
    }
}

TweenManager* TweenManager::TryCurrent() noexcept {
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        return nullptr;
    }
    auto& registry = Registry();
    // Stale entries go before the search, so that a new engine at a reused address does not match
    // an old one.
    std::erase_if(registry, [](const Registration& r) { return r.manager.expired(); });
    for (auto& registration : registry) {
        if (registration.engine == engine) {
            // The temporary lock ends here; the raw pointer stays valid because the phase handler
            // holds the manager.
            return registration.manager.lock().get();
        }
    }
    return nullptr;
}

TweenManager& TweenManager::Current() {
    if (auto* existing = TryCurrent()) {
        return *existing;
    }
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        throw Core::InvalidOperationException("Tweens need a running engine");
    }
    auto manager = std::make_shared<TweenManager>(*engine);
    Registry().push_back(Registration{engine, manager});
    // The handler owns the manager: when the engine drops its handlers, the manager goes too.
    engine->AddPhaseHandler(Engine::FramePhase::Animations, [manager] { manager->Update(); }).Detach();
    return *manager;
}

void TweenManager::Add(TweenPtr tween) {
    if (tween) {
        _tweens.push_back(std::move(tween));
    }
}

void TweenManager::Update() {
    const auto scaledNs = _engine->GameTimeNs();
    const auto unscaledNs = _engine->UnscaledTimeNs();
    // Nanoseconds become seconds: a step of 16,000,000 gives 0.016.
    const double scaled = static_cast<double>(scaledNs - _lastScaledNs) / 1e9;
    const double unscaled = static_cast<double>(unscaledNs - _lastUnscaledNs) / 1e9;
    _lastScaledNs = scaledNs;
    _lastUnscaledNs = unscaledNs;

    // Tweens made by callbacks during this walk start moving next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a callback may add a tween, which can reallocate _tweens, and
        // the copy also keeps this tween alive through Advance.
        auto tween = _tweens[i];
        tween->Advance(tween->IgnoresTimeScale() ? unscaled : scaled);
    }
    // Erasing waits until the walk is over so that the indexes stay valid. A completed tween
    // without auto-kill is still active and stays in the list.
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
}

std::vector<TweenPtr> TweenManager::TweensOf(const Engine::Object* target) const {
    std::vector<TweenPtr> result;
    if (!target) {
        return result;
    }
    for (const auto& tween : _tweens) {
        // Nested tweens are left out because they ignore Kill and Complete; their sequence
        // controls them.
        if (tween->IsActive() && !tween->IsNested() && tween->Target() == target) {
            result.push_back(tween);
        }
    }
    return result;
}

std::vector<TweenPtr> TweenManager::TweensOf(const Engine::Object* target, std::string_view id) const {
    auto result = TweensOf(target);
    std::erase_if(result, [id](const TweenPtr& tween) { return tween->Id() != id; });
    return result;
}

int TweenManager::KillById(const Engine::Object* target, std::string_view id, bool complete) {
    // Works on a copy of the matches, since Kill runs callbacks that may add tweens. The result
    // counts the matches found at the start, even if a callback kills one of them before its turn.
    const auto tweens = TweensOf(target, id);
    for (const auto& tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

int TweenManager::Kill(const Engine::Object* target, bool complete) {
    const auto tweens = TweensOf(target);
    for (const auto& tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

int TweenManager::Complete(const Engine::Object* target) {
    int count = 0;
    for (const auto& tween : TweensOf(target)) {
        // Passes over tweens kept after completion and those that an earlier callback in this loop
        // completed, so neither is counted.
        if (!tween->IsComplete()) {
            tween->Complete();
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    // Collected first, so tweens created by the kill callbacks survive this call.
    std::vector<TweenPtr> tweens;
    for (const auto& tween : _tweens) {
        if (tween->IsActive() && !tween->IsNested()) {
            tweens.push_back(tween);
        }
    }
    for (const auto& tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

std::size_t TweenManager::ActiveCount() const noexcept {
    // Paused tweens count too, as do completed ones that are kept without auto-kill.
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                                  [](const TweenPtr& t) { return t->IsActive() && !t->IsNested(); }));
}

} // namespace Platform::Tween
