#pragma once

#include "platform/core/TypeName.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Platform::Core {

// The protocol between objects that receive injected methods and whatever resolves their dependencies
// (the dependency-injection container). It lives here so that the scene layer can hand its components
// to the container without depending on it.

// Resolves dependencies by type for the object being injected.
class IResolver {
public:
    virtual ~IResolver() = default;
    // A required dependency throws when missing; an optional one gives null.
    virtual std::shared_ptr<void> ResolveErased(const std::type_index& type, bool optional,
                                                const std::type_index& requester) = 0;
    virtual std::vector<std::shared_ptr<void>> ResolveAllErased(const std::type_index& type,
                                                                const std::type_index& requester) = 0;
};

// A dependency that may be missing, as an injected method's parameter.
template <class T>
struct Optional {
    std::shared_ptr<T> value;

    T* operator->() const noexcept { return value.get(); }
    T& operator*() const noexcept { return *value; }
    explicit operator bool() const noexcept { return static_cast<bool>(value); }
    operator std::shared_ptr<T>() const { return value; }
};

// Injected methods, called after construction in the order listed (base class methods first):
//   using InjectMethods = Di::Methods<&AView::Init, &MyView::Init>;
// Parameters are std::shared_ptr<X> (required), Di::Optional<X>, or std::vector<std::shared_ptr<X>> (all).
// Declare the list after the methods it names (the class must be complete enough to take their address).
template <auto... Ms>
struct Methods {};

namespace Detail {
template <class T>
struct InjectSharedPtr : std::false_type {};
template <class T>
struct InjectSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct InjectOptional : std::false_type {};
template <class T>
struct InjectOptional<Optional<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct InjectVector : std::false_type {};
template <class T>
struct InjectVector<std::vector<std::shared_ptr<T>>> : std::true_type {
    using Element = T;
};

template <class P>
auto ResolveParameter(IResolver& resolver, const std::type_index& requester) {
    if constexpr (InjectSharedPtr<P>::value) {
        using E = typename InjectSharedPtr<P>::Element;
        return std::static_pointer_cast<E>(resolver.ResolveErased(typeid(E), false, requester));
    } else if constexpr (InjectOptional<P>::value) {
        using E = typename InjectOptional<P>::Element;
        return P{std::static_pointer_cast<E>(resolver.ResolveErased(typeid(E), true, requester))};
    } else if constexpr (InjectVector<P>::value) {
        using E = typename InjectVector<P>::Element;
        std::vector<std::shared_ptr<E>> all;
        for (auto& erased : resolver.ResolveAllErased(typeid(E), requester)) {
            all.push_back(std::static_pointer_cast<E>(erased));
        }
        return all;
    } else {
        static_assert(sizeof(P) == 0, "Injected method parameters are shared_ptr, Optional or vector of shared_ptr");
    }
}

template <class T, class C, class... Ps>
void CallInjectMethod(T& object, IResolver& resolver, const std::type_index& requester, void (C::*method)(Ps...)) {
    C& target = object;
    (target.*method)(ResolveParameter<std::decay_t<Ps>>(resolver, requester)...);
}

template <class T, auto... Ms>
void CallInjectMethods(T& object, IResolver& resolver, const std::type_index& requester, Methods<Ms...>) {
    (CallInjectMethod(object, resolver, requester, Ms), ...);
}
} // namespace Detail

// Calls every injected method T declares (through `using InjectMethods = Methods<...>`); none is fine.
template <class T>
void InjectMethods(T& object, IResolver& resolver) {
    if constexpr (requires { typename T::InjectMethods; }) {
        Detail::CallInjectMethods(object, resolver, std::type_index(typeid(T)), typename T::InjectMethods{});
    }
}

} // namespace Platform::Core
