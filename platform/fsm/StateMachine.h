#pragma once

#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Fsm {

// A hierarchical state machine over enum states and triggers with awaited entry and exit actions and
// queued firing.
//
// Transitions: a trigger is looked up in the active state, then outward through its superstates. Exits run
// from the source outward, stopping before the innermost state that contains both source and destination;
// then the state is assigned (OnTransitioned runs); then entries run from there down to the destination (no
// default substate is entered); then OnTransitionCompleted is awaited. A re-entry exits and enters only the
// state that declared it (leaving any active substate of it first); a permission that leads to the active
// state itself is a re-entry too. A trigger that is not permitted fails with an InvalidOperationException
// and changes nothing.
//
// Queued firing: from before the first action until the completion hook has returned the machine is busy;
// triggers fired meanwhile (also from inside actions) wait in a first-in-first-out queue and run afterwards.
// The firing that started the work completes when the queue is empty and fails with its own trigger's
// failure; failures of queued triggers go to the error sink and the queue goes on.
//
// The machine's own coroutines run in its scope: destroying the machine tears down a firing that is
// still waiting on an action (and so whoever waits for that firing).
template <class TState, class TTrigger>
class StateMachine {
public:
    struct Transition {
        TState Source;
        TState Destination;
        TTrigger Trigger;
        bool IsReentry;
    };
    using Action = std::function<Tasks::Task<>(const Transition&)>;

    class StateConfiguration {
    public:
        StateConfiguration& SubstateOf(TState superstate) {
            _rep->superstate = superstate;
            return *this;
        }
        StateConfiguration& Permit(TTrigger trigger, TState destination) {
            _rep->permissions[trigger] = Permission{destination, false};
            return *this;
        }
        StateConfiguration& PermitReentry(TTrigger trigger) {
            _rep->permissions[trigger] = Permission{_rep->state, true};
            return *this;
        }
        StateConfiguration& OnEntryAsync(Action action) {
            _rep->entry = std::move(action);
            return *this;
        }
        StateConfiguration& OnExitAsync(Action action) {
            _rep->exit = std::move(action);
            return *this;
        }

    private:
        friend class StateMachine;
        struct Permission {
            TState destination;
            bool reentry;
        };
        struct Representation {
            TState state;
            std::optional<TState> superstate;
            std::map<TTrigger, Permission> permissions;
            Action entry;
            Action exit;
        };
        explicit StateConfiguration(Representation* rep) : _rep(rep) {}
        Representation* _rep;
    };

    explicit StateMachine(TState initial) : _state(initial) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    StateConfiguration Configure(TState state) { return StateConfiguration(&Rep(state)); }

    TState State() const noexcept { return _state; }
    bool IsBusy() const noexcept { return _busy; }

    // True when `state` is the active state or one of its superstates.
    bool IsInState(TState state) const {
        for (auto current = std::optional<TState>(_state); current; current = SuperstateOf(*current)) {
            if (*current == state) {
                return true;
            }
        }
        return false;
    }

    bool CanFire(TTrigger trigger) const { return Find(trigger).has_value(); }

    // Runs synchronously right after the active state was assigned.
    void OnTransitioned(std::function<void(const Transition&)> hook) { _onTransitioned = std::move(hook); }
    // Awaited after the entry actions; the machine stays busy until it has returned.
    void OnTransitionCompletedAsync(Action hook) { _onCompleted = std::move(hook); }
    // Names used in error messages (numbers by default).
    void DescribeWith(std::function<std::string(TState)> stateName, std::function<std::string(TTrigger)> triggerName) {
        _stateName = std::move(stateName);
        _triggerName = std::move(triggerName);
    }
    // Receives the failures of queued triggers.
    void OnQueuedFailure(std::function<void(std::exception_ptr)> sink) { _errorSink = std::move(sink); }

    Tasks::Task<> FireAsync(TTrigger trigger) {
        if (_busy) {
            _queue.push_back(trigger);
            return Tasks::CompletedTask();
        }
        return _scope.Start(&StateMachine::RunQueue, this, trigger);
    }

    std::size_t QueuedCount() const noexcept { return _queue.size(); }

private:
    using Representation = typename StateConfiguration::Representation;
    using Permission = typename StateConfiguration::Permission;

    struct Found {
        Permission permission;
        TState owner;
    };

    Representation& Rep(TState state) {
        auto it = _states.find(state);
        if (it == _states.end()) {
            it = _states.emplace(state, Representation{state, std::nullopt, {}, {}, {}}).first;
        }
        return it->second;
    }
    const Representation* FindRep(TState state) const {
        auto it = _states.find(state);
        return it == _states.end() ? nullptr : &it->second;
    }
    std::optional<TState> SuperstateOf(TState state) const {
        const auto* rep = FindRep(state);
        return rep ? rep->superstate : std::nullopt;
    }
    // The state and its superstates, innermost first.
    std::vector<TState> Chain(TState state) const {
        std::vector<TState> chain;
        for (auto current = std::optional<TState>(state); current; current = SuperstateOf(*current)) {
            chain.push_back(*current);
        }
        return chain;
    }

    std::optional<Found> Find(TTrigger trigger) const {
        for (auto state : Chain(_state)) {
            if (const auto* rep = FindRep(state)) {
                if (auto it = rep->permissions.find(trigger); it != rep->permissions.end()) {
                    return Found{it->second, state};
                }
            }
        }
        return std::nullopt;
    }

    Tasks::Task<> RunQueue(TTrigger first) {
        _busy = true;
        const auto firstRun = co_await Tasks::Outcome(_scope.Start(&StateMachine::Process, this, first));
        while (!_queue.empty()) {
            const auto next = _queue.front();
            _queue.pop_front();
            const auto run = co_await Tasks::Outcome(_scope.Start(&StateMachine::Process, this, next));
            if (run.Error() && _errorSink) {
                _errorSink(run.Error());
            }
        }
        _busy = false;
        firstRun.ThrowIfFailed();
    }

    Tasks::Task<> Process(TTrigger trigger) {
        const auto found = Find(trigger);
        if (!found) {
            throw Core::InvalidOperationException("No valid leaving transitions are permitted from state '" +
                                                  std::to_string(static_cast<long long>(_state)) +
                                                  "' for trigger '" + std::to_string(static_cast<long long>(trigger)) +
                                                  "'");
        }
        const TState source = _state;
        std::vector<TState> exits;
        std::vector<TState> entries;
        TState destination = found->permission.destination;
        const bool reentry = found->permission.reentry || destination == source;
        const auto sourceChain = Chain(source);
        if (reentry) {
            // Leave everything up to and including the state that is re-entered, then enter it again.
            for (auto state : sourceChain) {
                exits.push_back(state);
                if (state == destination) {
                    break;
                }
            }
            entries.push_back(destination);
        } else {
            const auto destinationChain = Chain(destination);
            auto contains = [](const std::vector<TState>& chain, TState state) {
                for (auto s : chain) {
                    if (s == state) {
                        return true;
                    }
                }
                return false;
            };
            for (auto state : sourceChain) {
                if (contains(destinationChain, state)) {
                    break;
                }
                exits.push_back(state);
            }
            for (auto state : destinationChain) {
                if (contains(sourceChain, state)) {
                    break;
                }
                entries.insert(entries.begin(), state);
            }
        }
        const Transition transition{source, destination, trigger, reentry};
        for (auto state : exits) {
            const auto* rep = FindRep(state);
            if (rep && rep->exit) {
                auto action = rep->exit;
                co_await action(transition);
            }
        }
        _state = destination;
        if (_onTransitioned) {
            _onTransitioned(transition);
        }
        for (auto state : entries) {
            const auto* rep = FindRep(state);
            if (rep && rep->entry) {
                auto action = rep->entry;
                co_await action(transition);
            }
        }
        if (_onCompleted) {
            auto hook = _onCompleted;
            co_await hook(transition);
        }
    }

    std::string StateName(TState state) const {
        return _stateName ? _stateName(state) : std::to_string(static_cast<long long>(state));
    }
    std::string TriggerName(TTrigger trigger) const {
        return _triggerName ? _triggerName(trigger) : std::to_string(static_cast<long long>(trigger));
    }

    TState _state;
    std::function<std::string(TState)> _stateName;
    std::function<std::string(TTrigger)> _triggerName;
    std::map<TState, Representation> _states;
    std::deque<TTrigger> _queue;
    bool _busy = false;
    std::function<void(const Transition&)> _onTransitioned;
    Action _onCompleted;
    std::function<void(std::exception_ptr)> _errorSink;
    // Last, so a firing is torn down before the states and hooks it uses go.
    Tasks::TaskScope _scope;
};

} // namespace Platform::Fsm
