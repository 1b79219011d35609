#pragma once

#include <type_traits>
#include <utility>

namespace Platform::Engine {

// A member that every component instance owns alone: copying the component (cloning its object) gives the
// copy a fresh, default-constructed value instead of sharing or copying this one. Meant for events,
// cancellation sources and other run-time state of a component:
//
//     PerInstance<Core::Event<>> Clicked;          // used like the event itself: Clicked.Subscribe(...)
//
// It derives from T, so the member is used exactly like a T, assignment of a T included:
//
//     PerInstance<Core::Subscription> _click;
//     _click = button.OnClick.Subscribe(...);
//
// Assigning another PerInstance keeps this one's value, as copying does.
template <class T>
class PerInstance : public T {
    static_assert(std::is_class_v<T>, "PerInstance holds a class type");

public:
    PerInstance() = default;
    template <class... Args>
    requires(sizeof...(Args) > 0 && std::is_constructible_v<T, Args&&...>) explicit PerInstance(Args&&... args)
        : T(std::forward<Args>(args)...) {}

    // Checked here rather than on the class, so that T may be a struct nested in the component.
    PerInstance(const PerInstance&) : T() {
        static_assert(std::is_default_constructible_v<T>, "PerInstance holds a default-constructible class type");
    }
    PerInstance& operator=(const PerInstance&) { return *this; }
    using T::operator=;
};

} // namespace Platform::Engine
