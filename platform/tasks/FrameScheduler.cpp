/*
 * Resumes waiting coroutines and runs timed callbacks from lists that are worked through once per
 * frame phase. BeginFrame comes first, since it sets the frame number and clocks that
 * RunResumptions compares against; that phase runs next-frame waits, then due timers, then polls.
 * A cancelled wait is only marked done and keeps its place until a later pass drops it, so code
 * that walks the lists checks that flag. Waits are moved into a local list before they fire,
 * because resumed code may queue new ones.
 */
#include "platform/tasks/FrameScheduler.h"

#include "platform/tasks/TaskState.h"

#include <utility>

namespace Platform::Tasks {

namespace {
FrameScheduler*& CurrentScheduler() {
    static FrameScheduler* current = nullptr;
    return current;
}

void FireAll(std::vector<FrameScheduler::NodePtr>& nodes) {
    for (auto& node : nodes) {
        node->Fire();
    }
}
} // namespace

void Detail::WaitNode::Fire() {
    if (done) {
        return;
    }
    // Set before anything else runs, so a Fire reached again from the code below returns at once.
    done = true;
    cancelRegistration.Dispose();
    if (auto h = std::exchange(handle, nullptr)) {
        Detail::ResumeInline(h);
    } else if (callback) {
        // Moved out first, so a callback that disposes its own subscription clears an empty
        // member, not the function being executed.
        auto cb = std::move(callback);
        callback = nullptr;
        cb();
    }
}

FrameScheduler::~FrameScheduler() {
    std::vector<NodePtr> pending;
    auto take = [&pending](std::vector<NodePtr>& from) {
        for (auto& node : from) {
            pending.push_back(std::move(node));
        }
        from.clear();
    };
    take(_nextFrame);
    take(_endOfFrame);
    take(_polls);
    for (auto& timers : _timers) {
        for (auto& [due, node] : timers) {
            pending.push_back(std::move(node));
        }
        timers.clear();
    }
    // Cleared before any frame is destroyed, so destructors run from there do not find this
    // scheduler through Current(). Another scheduler that has become current is left alone.
    if (CurrentScheduler() == this) {
        CurrentScheduler() = nullptr;
    }
    for (auto& node : pending) {
        // Checked inside the loop because destroying one frame can settle a wait further along.
        if (node->done) {
            continue;
        }
        node->done = true;
        node->cancelRegistration.Dispose();
        node->callback = nullptr;
        if (auto h = std::exchange(node->handle, nullptr)) {
            h.destroy();
        }
    }
}

FrameScheduler* FrameScheduler::Current() noexcept { return CurrentScheduler(); }
void FrameScheduler::SetCurrent(FrameScheduler* scheduler) noexcept { CurrentScheduler() = scheduler; }

void FrameScheduler::BeginFrame(std::int64_t frameCount, std::int64_t scaledNs, std::int64_t unscaledNs,
                                std::int64_t realNs) {
    _frameCount = frameCount;
    _now[static_cast<int>(DelayType::DeltaTime)] = scaledNs;
    _now[static_cast<int>(DelayType::UnscaledDeltaTime)] = unscaledNs;
    _now[static_cast<int>(DelayType::Realtime)] = realNs;
}

std::int64_t FrameScheduler::NowNs(DelayType type) const noexcept { return _now[static_cast<int>(type)]; }

void FrameScheduler::RunResumptions() {
    // Next-frame waits queued before this frame, in the order they were queued.
    std::vector<NodePtr> ready;
    std::vector<NodePtr> later;
    for (auto& node : _nextFrame) {
        if (node->done) {
            continue;
        }
        (node->enqueueFrame < _frameCount ? ready : later).push_back(std::move(node));
    }
    _nextFrame = std::move(later);

    // Delays that have come due, earliest first for each clock.
    for (int type = 0; type < 3; ++type) {
        auto& timers = _timers[type];
        for (auto it = timers.begin(); it != timers.end() && it->first <= _now[type];) {
            if (it->second->done) {
                it = timers.erase(it);
            } else if (it->second->enqueueFrame < _frameCount) {
                ready.push_back(std::move(it->second));
                it = timers.erase(it);
            } else {
                // Due already but queued in this frame, as with a zero delay: queued in frame 10,
                // it fires in frame 11. The walk goes on because timers from older frames may
                // follow.
                ++it;
            }
        }
    }
    FireAll(ready);

    // Conditions, checked once per frame.
    std::vector<NodePtr> polls = std::move(_polls);
    // Resumed waiters and predicates may queue polls during the loop, so the member must start
    // empty while the local list is walked.
    _polls.clear();
    for (auto& node : polls) {
        if (node->done) {
            continue;
        }
        if (node->enqueueFrame >= _frameCount) {
            _polls.push_back(std::move(node));
            continue;
        }
        bool satisfied = false;
        try {
            satisfied = node->predicate();
        } catch (...) {
            // A throwing predicate ends the wait; the error is kept in the node for the waiter it
            // resumes.
            node->error = std::current_exception();
            satisfied = true;
        }
        if (satisfied) {
            auto keep = node;
            keep->Fire();
        } else {
            _polls.push_back(std::move(node));
        }
    }
}

void FrameScheduler::RunEndOfFrame() {
    auto ready = std::move(_endOfFrame);
    _endOfFrame.clear();
    std::erase_if(ready, [](const NodePtr& node) { return node->done; });
    FireAll(ready);
}

void FrameScheduler::EnqueueNextFrame(const NodePtr& node) {
    node->enqueueFrame = _frameCount;
    _nextFrame.push_back(node);
}

void FrameScheduler::EnqueueEndOfFrame(const NodePtr& node) {
    node->enqueueFrame = _frameCount;
    _endOfFrame.push_back(node);
}

void FrameScheduler::EnqueueTimer(DelayType type, std::int64_t dueNs, const NodePtr& node) {
    node->enqueueFrame = _frameCount;
    _timers[static_cast<int>(type)].emplace(dueNs, node);
}

void FrameScheduler::EnqueuePoll(const NodePtr& node) {
    node->enqueueFrame = _frameCount;
    _polls.push_back(node);
}

Core::Subscription FrameScheduler::ScheduleCallback(DelayType type, std::int64_t milliseconds,
                                                    std::function<void()> callback) {
    auto node = std::make_shared<Detail::WaitNode>();
    node->callback = std::move(callback);
    // With the clock at 1,000,000,000 ns, 250 ms gives a due time of 1,250,000,000 ns; the
    // callback runs in the first later frame whose clock has reached it.
    EnqueueTimer(type, NowNs(type) + milliseconds * 1'000'000, node);
    std::weak_ptr<Detail::WaitNode> weak = node;
    // The weak pointer lets the subscription outlive the node: once the timer has fired and gone,
    // disposing does nothing.
    return Core::Subscription([weak] {
        if (auto n = weak.lock()) {
            n->done = true;
            n->callback = nullptr;
        }
    });
}

std::size_t FrameScheduler::PendingCount() const noexcept {
    std::size_t count = 0;
    auto countLive = [&count](const std::vector<NodePtr>& nodes) {
        for (const auto& node : nodes) {
            // Cancelled waits still in a list are not counted.
            count += node->done ? 0 : 1;
        }
    };
    countLive(_nextFrame);
    countLive(_polls);
    countLive(_endOfFrame);
    for (const auto& timers : _timers) {
        for (const auto& [due, node] : timers) {
            count += node->done ? 0 : 1;
        }
    }
    return count;
}

} // namespace Platform::Tasks
