#include "platform/tasks/TaskScope.h"

namespace Platform::Tasks {

void TaskScope::Adopt(Detail::TaskStateBase& state, std::uint64_t startedAfter) {
    const auto frame = state._frame;
    if (!frame || state.FrameSerial() <= startedAfter || state._scope) {
        // Finished already, not started by this call, or owned by the scope that started it.
        return;
    }
    if (_ended) {
        // The call has returned, so the frame is suspended, never on the stack.
        frame.destroy();
        return;
    }
    state._scope = this;
    state._scopePrevious = _last;
    state._scopeNext = nullptr;
    (_last ? _last->_scopeNext : _first) = &state;
    _last = &state;
    ++_count;
}

void TaskScope::Remove(Detail::TaskStateBase& state) noexcept {
    (state._scopePrevious ? state._scopePrevious->_scopeNext : _first) = state._scopeNext;
    (state._scopeNext ? state._scopeNext->_scopePrevious : _last) = state._scopePrevious;
    state._scope = nullptr;
    state._scopePrevious = nullptr;
    state._scopeNext = nullptr;
    --_count;
}

void TaskScope::End() noexcept {
    _ended = true;
    *_open = false;
    // Oldest first. Destroying one frame abandons its task and so destroys the frames waiting for it,
    // which may be later ones of this list; each takes itself out as it goes.
    while (_first) {
        auto& state = *_first;
        const auto frame = state._frame;
        Remove(state);
        if (Detail::TearDownWhenSuspended(frame)) {
            continue;
        }
        frame.destroy();
    }
}

} // namespace Platform::Tasks
