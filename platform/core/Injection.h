#pragma once

#include "platform/core/TypeName.h"

#include <memory>
#include <type_traits>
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

// Injected methods, called after construction in the order listed. A class without a base that injects
// lists its own methods:
//   using InjectMethods = Di::Methods<&AView::Init>;
// a derived class extends its base's list, so the base's methods run first and none can be left out:
//   using InjectMethods = Di::Extend<AView::InjectMethods, &MyView::Init>;
// A class that adds no method inherits its base's list as it is.
// Parameters are std::shared_ptr<X> (required), Di::Optional<X>, or std::vector<std::shared_ptr<X>> (all).
// Declare the list after the methods it names (the class must be complete enough to take their address).
template <auto... Ms>
struct Methods {};

// How the injection types are recognised, by the method injection here and by the container's
// constructor injection.
namespace Detail {
// Whether T is Wrapper<E> for a one-parameter template (std::shared_ptr, Optional, Di::All, Di::Arg); E.
template <class T, template <class> class Wrapper>
struct Unwrap : std::false_type {};
template <class E, template <class> class Wrapper>
struct Unwrap<Wrapper<E>, Wrapper> : std::true_type {
    using Element = E;
};

// Whether T is std::vector<std::shared_ptr<E>>, the list of every binding of E; E.
template <class T>
struct UnwrapAll : std::false_type {};
template <class E>
struct UnwrapAll<std::vector<std::shared_ptr<E>>> : std::true_type {
    using Element = E;
};

// Extend's concatenation.
template <class BaseMethods, auto... Ms>
struct ExtendMethods {
    static_assert(sizeof(BaseMethods) == 0, "Di::Extend takes the base's InjectMethods list first");
};
template <auto... Bs, auto... Ms>
struct ExtendMethods<Methods<Bs...>, Ms...> {
    using Type = Methods<Bs..., Ms...>;
};
} // namespace Detail

// A derived class's injected methods: its base's list, then `Ms`.
template <class BaseMethods, auto... Ms>
using Extend = typename Detail::ExtendMethods<BaseMethods, Ms...>::Type;

namespace Detail {
// The injected methods T runs, its own or inherited; none when it declares no list.
template <class T>
struct MethodsOf {
    using Type = Methods<>;
};
template <class T>
requires requires {
    typename T::InjectMethods;
}
struct MethodsOf<T> {
    using Type = typename T::InjectMethods;
};

template <class Prefix, class List>
struct StartsWith : std::false_type {};
template <auto... Ls>
struct StartsWith<Methods<>, Methods<Ls...>> : std::true_type {};
template <auto M, auto... Ps, auto... Ls>
struct StartsWith<Methods<M, Ps...>, Methods<M, Ls...>> : StartsWith<Methods<Ps...>, Methods<Ls...>> {};

// The class that declares a member function.
template <class M>
struct DeclaringClass;
template <class C, class F>
struct DeclaringClass<F C::*> {
    using Type = C;
};

// Whether List starts with the whole list of class C.
template <class C, class List>
inline constexpr bool ExtendsListOf = StartsWith<typename MethodsOf<C>::Type, List>::value;

template <class List, class... Bases>
inline constexpr bool KeepsMethodsOf = false;
template <auto... Ms, class... Bases>
inline constexpr bool KeepsMethodsOf<Methods<Ms...>, Bases...> =
    (ExtendsListOf<typename DeclaringClass<decltype(Ms)>::Type, Methods<Ms...>> && ...) &&
    (ExtendsListOf<Bases, Methods<Ms...>> && ...);
} // namespace Detail

// Whether T's injected methods start with the whole list of each class whose method they name, and of
// each of `Bases` (bases the caller knows T has, such as a component's declared base). A list that leaves
// out or reorders a base's methods fails, and so does a list of only its own methods when its base is
// among `Bases`. A class without a list passes.
template <class T, class... Bases>
concept KeepsBaseInjectMethods = Detail::KeepsMethodsOf<typename Detail::MethodsOf<T>::Type, Bases...>;

namespace Detail {
template <class P>
auto ResolveParameter(IResolver& resolver, const std::type_index& requester) {
    if constexpr (Unwrap<P, std::shared_ptr>::value) {
        using E = typename Unwrap<P, std::shared_ptr>::Element;
        return std::static_pointer_cast<E>(resolver.ResolveErased(typeid(E), false, requester));
    } else if constexpr (Unwrap<P, Optional>::value) {
        using E = typename Unwrap<P, Optional>::Element;
        return P{std::static_pointer_cast<E>(resolver.ResolveErased(typeid(E), true, requester))};
    } else if constexpr (UnwrapAll<P>::value) {
        using E = typename UnwrapAll<P>::Element;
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

// Calls every injected method T declares (through `using InjectMethods = ...`); none is fine. `Bases`
// are bases the caller knows T to have, whose lists T's must start with.
template <class T, class... Bases>
void InjectMethods(T& object, IResolver& resolver) {
    static_assert(KeepsBaseInjectMethods<T, Bases...>,
                  "InjectMethods must start with the base's list: use Di::Extend<Base::InjectMethods, ...>");
    if constexpr (requires { typename T::InjectMethods; }) {
        Detail::CallInjectMethods(object, resolver, std::type_index(typeid(T)), typename T::InjectMethods{});
    }
}

} // namespace Platform::Core
