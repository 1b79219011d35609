#include "platform/tasks/TaskState.h"

#include "platform/tasks/TaskScope.h"

#include <vector>

namespace Platform::Tasks::Detail {

namespace {

// A completed task whose waiters have not all run yet.
struct Batch {
    std::shared_ptr<TaskStateBase> state;
    // Completed by a coroutine body: a throwing callback has nobody to report to.
    bool fromFrame = false;
};

// One nested run of the loop. It lives on the stack of the call that resumes; `running` is the frame it
// resumed, until that frame suspends or finishes.
struct Level {
    std::coroutine_handle<> running;
    bool tearDown = false;
    Level* outer = nullptr;
};

// Waiters are run depth first: a batch handed over by a finishing frame goes on top and is emptied
// before the batches below go on, which is the order nested resumption on the stack had.
struct Loop {
    std::vector<Batch> pending;
    Level* innermost = nullptr;
    std::uint64_t frameSerial = 0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Run(TaskStateBase::Continuation& next, Level& level, bool fromFrame) {
    if (next.handle) {
        level.running = next.handle;
        level.tearDown = false;
        next.handle.resume();
        // Still set: the frame suspended again rather than finishing.
        if (level.tearDown && level.running) {
            level.running.destroy();
        }
        level.running = {};
    } else if (next.callback) {
        if (fromFrame) {
            try {
                next.callback();
            } catch (...) {
                // A coroutine finished the task, so there is no caller to hand the failure to; a
                // continuation callback that throws is a programming error.
                std::terminate();
            }
        } else {
            next.callback();
        }
    }
}

// Runs the batches above `base` until none is left.
void RunPending(std::size_t base, Level& level) {
    auto& pending = TheLoop().pending;
    while (pending.size() > base) {
        // Held here while its waiter runs: callbacks may refer to the state they belong to.
        auto state = pending.back().state;
        const bool fromFrame = pending.back().fromFrame;
        TaskStateBase::Continuation next;
        if (!state->TakeNext(next)) {
            pending.pop_back();
            continue;
        }
        if (!state->HasContinuations()) {
            // Along a chain each batch has one waiter; dropping it now keeps the list short.
            pending.pop_back();
        }
        Run(next, level, fromFrame);
    }
}

// Runs `first` (when set) and then the batches from `base` on, as a new innermost level.
void RunLevel(std::size_t base, TaskStateBase::Continuation* first) {
    auto& loop = TheLoop();
    Level level;
    level.outer = loop.innermost;
    loop.innermost = &level;
    try {
        if (first) {
            Run(*first, level, false);
        }
        RunPending(base, level);
    } catch (...) {
        loop.pending.erase(loop.pending.begin() + static_cast<std::ptrdiff_t>(base), loop.pending.end());
        loop.innermost = level.outer;
        throw;
    }
    loop.innermost = level.outer;
}

} // namespace

void ResumeInline(std::coroutine_handle<> handle) {
    TaskStateBase::Continuation first;
    first.handle = handle;
    RunLevel(TheLoop().pending.size(), &first);
}

bool FinishRunning(std::coroutine_handle<> frame) noexcept {
    auto* level = TheLoop().innermost;
    if (level && level->running == frame) {
        level->running = {};
        return true;
    }
    return false;
}

void ForgetRunning(std::coroutine_handle<> frame) noexcept {
    for (auto* level = TheLoop().innermost; level; level = level->outer) {
        if (level->running == frame) {
            level->running = {};
        }
    }
}

bool TearDownWhenSuspended(std::coroutine_handle<> frame) noexcept {
    for (auto* level = TheLoop().innermost; level; level = level->outer) {
        if (level->running == frame) {
            level->tearDown = true;
            return true;
        }
    }
    return false;
}

std::uint64_t NextFrameSerial() noexcept { return ++TheLoop().frameSerial; }
std::uint64_t LastFrameSerial() noexcept { return TheLoop().frameSerial; }

void TaskStateBase::Finish(bool fromFrame, bool handOver) {
    if (IsCompleted()) {
        return;
    }
    _status = !_error                        ? TaskStatus::Succeeded
              : Core::IsCancellation(_error) ? TaskStatus::Canceled
                                             : TaskStatus::Faulted;
    if (_continuations.empty()) {
        return;
    }
    auto& loop = TheLoop();
    loop.pending.push_back(Batch{shared_from_this(), fromFrame});
    if (!handOver) {
        RunLevel(loop.pending.size() - 1, nullptr);
    }
}

void TaskStateBase::DetachFrame() noexcept {
    _frame = {};
    if (_scope) {
        _scope->Remove(*this);
    }
}

} // namespace Platform::Tasks::Detail
