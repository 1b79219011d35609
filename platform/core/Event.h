#pragma once

#include "platform/core/Subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Core {

// A multicast notification. Raising calls a snapshot of the handlers in subscription order; a handler
// added during a raise is called from the next raise on, and one removed during a raise is skipped, so a
// handler never runs after its subscription was disposed.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _list(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        _list->entries.push_back(entry);
        std::weak_ptr<List> weakList = _list;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakList, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) {
                return;
            }
            e->active = false;
            if (auto list = weakList.lock()) {
                std::erase(list->entries, e);
            }
        });
    }

    // Calls every handler; the first exception stops the raise and reaches the caller.
    void Raise(Args... args) const {
        for (const auto& entry : Snapshot()) {
            if (entry->active) {
                entry->handler(args...);
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    // Calls every handler separately; a failure goes to `onError` and the next handler still runs.
    template <class OnError>
    void InvokeSafe(OnError&& onError, Args... args) const {
        for (const auto& entry : Snapshot()) {
            if (!entry->active) {
                continue;
            }
            try {
                entry->handler(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

    // The live handlers in subscription order, for helpers that raise in their own way.
    std::vector<Handler> Handlers() const {
        std::vector<Handler> result;
        result.reserve(_list->entries.size());
        for (const auto& entry : _list->entries) {
            result.push_back(entry->handler);
        }
        return result;
    }

    bool HasHandlers() const noexcept { return !_list->entries.empty(); }
    std::size_t Count() const noexcept { return _list->entries.size(); }
    void Clear() {
        for (auto& entry : _list->entries) {
            entry->active = false;
        }
        _list->entries.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool active;
    };
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
    };

    std::vector<std::shared_ptr<Entry>> Snapshot() const { return _list->entries; }

    std::shared_ptr<List> _list;
};

} // namespace Platform::Core
