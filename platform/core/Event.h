#pragma once

#include "platform/core/Subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Core {

// The handler list behind every multicast event. Raising walks a snapshot in subscription order; a
// handler added during a raise is called from the next raise on, and one removed during a raise is
// skipped, so a handler never runs after its subscription was disposed.
template <class R, class... Args>
class HandlerList {
public:
    using Handler = std::function<R(Args...)>;

    HandlerList() : _list(std::make_shared<List>()) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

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

protected:
    struct Entry {
        Handler handler;
        bool active;
    };

    // Calls `visit(handler)` for each handler still subscribed when its turn comes.
    template <class Visit>
    void ForEachLive(Visit&& visit) const {
        const auto snapshot = _list->entries;
        for (const auto& entry : snapshot) {
            if (entry->active) {
                visit(entry->handler);
            }
        }
    }

private:
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<List> _list;
};

// A multicast notification without a result.
template <class... Args>
class Event : public HandlerList<void, Args...> {
public:
    // Calls every handler; the first exception stops the raise and reaches the caller.
    void Raise(Args... args) const {
        this->ForEachLive([&](const auto& handler) { handler(args...); });
    }
    void operator()(Args... args) const { Raise(args...); }

    // Calls every handler separately; a failure goes to `onError` and the next handler still runs.
    template <class OnError>
    void InvokeSafe(OnError&& onError, Args... args) const {
        this->ForEachLive([&](const auto& handler) {
            try {
                handler(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        });
    }
};

} // namespace Platform::Core
