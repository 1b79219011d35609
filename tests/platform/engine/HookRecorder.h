#pragma once

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Testing {

using Trace = std::vector<std::string>;

// Appends "<label>:<hook>" to a shared trace for every hook the engine calls; can be told to throw in one.
class HookRecorder : public Platform::Engine::ComponentT<HookRecorder> {
public:
    HookRecorder() = default;
    HookRecorder(Trace* trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    void SetLabel(std::string label) { _label = std::move(label); }
    void ThrowIn(std::string hook) { _throwIn = std::move(hook); }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Record(focused ? "Focus(true)" : "Focus(false)"); }

private:
    void Record(const std::string& hook) {
        if (_trace) {
            _trace->push_back(_label + ":" + hook);
        }
        if (hook == _throwIn) {
            throw std::runtime_error("boom in " + hook);
        }
    }

    Trace* _trace = nullptr;
    std::string _label;
    std::string _throwIn;
};

struct TraceOwner {
    Trace trace;
};

// An engine test with a trace that outlives the engine, so the hooks run by the engine's teardown can
// still write to it (a base is destroyed after the members and bases that follow it).
class TracedEngineTest : protected TraceOwner, public EngineTest {};

// Takes the trace collected so far, leaving it empty.
inline Trace TakeTrace(Trace& trace) {
    return std::exchange(trace, {});
}

} // namespace Platform::Testing
