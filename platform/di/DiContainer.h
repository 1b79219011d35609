#pragma once

#include "platform/core/TypeName.h"
#include "platform/di/DiException.h"
#include "platform/di/Types.h"

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform::Engine {
class Component;
}

namespace Platform::Di {

class DiContainer;

// What a resolution is for: the class being built or injected (if any) and, for method injection into
// an existing object, that object (and the scene component, when it is one).
struct InjectContext {
    DiContainer* Container = nullptr;
    std::optional<std::type_index> RequesterType;
    void* ObjectInstance = nullptr;
    std::optional<std::type_index> ObjectType;
    Engine::Component* ObjectComponent = nullptr;
};

namespace Detail {

using Erased = std::shared_ptr<void>;
using ArgList = std::vector<std::any>;

struct Binding {
    std::size_t order = 0;
    std::vector<std::type_index> contracts;
    std::unordered_map<std::type_index, std::function<Erased(const Erased&)>> upcasts;
    std::type_index concrete = typeid(void);
    std::function<Erased(DiContainer&, const InjectContext&, ArgList&)> create;
    std::function<void(DiContainer&, const Erased&)> injectMethods;
    enum class Scope { Unset, Single, Transient } scope = Scope::Unset;
    bool nonLazy = false;
    bool fromNew = false;
    std::optional<std::type_index> whenInjectedInto;
    std::vector<std::function<void(const InjectContext&, const Erased&)>> onInstantiated;
    ArgList arguments;
    Erased instance;
    bool constructing = false;

    bool Has(const std::type_index& contract) const {
        for (const auto& c : contracts) {
            if (c == contract) {
                return true;
            }
        }
        return false;
    }
};

// A class the container can build on its own: concrete, with an Inject list or a default constructor.
template <class T>
concept SelfConstructible = std::is_class_v<T> && !std::is_abstract_v<T> &&
                            (requires { typename T::Inject; } || std::is_default_constructible_v<T>);

template <class T, class C>
void AddUpcast(Binding& binding) {
    static_assert(std::is_convertible_v<T*, C*>, "The bound type does not implement the contract");
    binding.upcasts[typeid(C)] = [](const Erased& concrete) -> Erased {
        return std::static_pointer_cast<C>(std::static_pointer_cast<T>(concrete));
    };
}

template <class T>
struct InterfacesOf {
    static_assert(
        requires { typename T::Interfaces; }, "BindInterfacesTo needs `using Interfaces = Di::Types<...>`");
    using Type = typename T::Interfaces;
};

} // namespace Detail

class DiContainer;

// Fluent binding: Bind<I...>().To<T>().AsSingle().NonLazy() and the other forms.
template <class... Contracts>
class BindingBuilder {
public:
    BindingBuilder(DiContainer& container, Detail::Binding& binding) : _container(container), _binding(binding) {}

    // The concrete type, constructed by the container from its Inject list.
    template <class T>
    BindingBuilder& To();

    // An existing object (single by nature).
    template <class T>
    BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
        SetConcrete<T>();
        _binding.scope = Detail::Binding::Scope::Single;
        _binding.create = [instance](DiContainer&, const InjectContext&, Detail::ArgList&) -> Detail::Erased {
            if (!instance) {
                throw DiException("FromInstance was given no object for '" + Core::TypeName<T>() + "'");
            }
            return instance;
        };
        return *this;
    }

    // An object made by `method(const InjectContext&)`, which returns std::shared_ptr<T>.
    template <class F>
    BindingBuilder& FromMethod(F method) {
        using Result = std::invoke_result_t<F&, const InjectContext&>;
        static_assert(Core::Detail::Unwrap<Result, std::shared_ptr>::value, "FromMethod must return a std::shared_ptr");
        using T = typename Core::Detail::Unwrap<Result, std::shared_ptr>::Element;
        SetConcrete<T>();
        _binding.create = [method](DiContainer&, const InjectContext& context, Detail::ArgList&) mutable {
            return Detail::Erased(method(context));
        };
        return *this;
    }

    BindingBuilder& AsSingle() {
        _binding.scope = Detail::Binding::Scope::Single;
        return *this;
    }
    BindingBuilder& AsTransient() {
        _binding.scope = Detail::Binding::Scope::Transient;
        return *this;
    }
    // Created when the container starts, in binding order, instead of on first request.
    BindingBuilder& NonLazy() {
        _binding.nonLazy = true;
        return *this;
    }
    // Runs after the object was created and its methods injected: callback(context, T&).
    template <class T, class F>
    BindingBuilder& OnInstantiated(F callback) {
        _binding.onInstantiated.push_back(
            [callback](const InjectContext& context, const Detail::Erased& object) mutable {
                callback(context, *std::static_pointer_cast<T>(object));
            });
        return *this;
    }
    // Values for the Arg<> entries of the constructor's Inject list, in order.
    template <class... A>
    BindingBuilder& WithArguments(A&&... arguments) {
        (_binding.arguments.emplace_back(std::decay_t<A>(std::forward<A>(arguments))), ...);
        return *this;
    }
    // Only visible to resolutions made while building or injecting T.
    template <class T>
    BindingBuilder& WhenInjectedInto() {
        _binding.whenInjectedInto = std::type_index(typeid(T));
        return *this;
    }

private:
    template <class T>
    void SetConcrete() {
        _binding.concrete = typeid(T);
        _binding.fromNew = false;
        _binding.injectMethods = nullptr;
        _binding.upcasts.clear();
        (Detail::AddUpcast<T, Contracts>(_binding), ...);
    }

    DiContainer& _container;
    Detail::Binding& _binding;
};

// A container of bindings for one context. Resolution looks here first, then in the parent.
class DiContainer final : public Core::IResolver {
public:
    explicit DiContainer(DiContainer* parent = nullptr);
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    // Disposes what it created when Dispose was not called.
    ~DiContainer() override;

    DiContainer* Parent() const noexcept { return _parent; }

    // Binds the contracts; the concrete type comes from To<T>, FromInstance or FromMethod. Without one of
    // them, a single contract is its own concrete type.
    template <class... Contracts>
    BindingBuilder<Contracts...> Bind() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract");
        auto& binding = NewBinding();
        binding.contracts = {std::type_index(typeid(Contracts))...};
        BindingBuilder<Contracts...> builder(*this, binding);
        if constexpr (sizeof...(Contracts) == 1 && (Detail::SelfConstructible<Contracts> && ...)) {
            builder.template To<Contracts...>();
        }
        return builder;
    }

    template <class T>
    auto BindInterfacesTo() {
        return BindInterfacesToImpl<T>(typename Detail::InterfacesOf<T>::Type{});
    }

    template <class T>
    auto BindInterfacesAndSelfTo() {
        return BindInterfacesAndSelfToImpl<T>(typename Detail::InterfacesOf<T>::Type{});
    }

    template <class T>
    std::shared_ptr<T> Resolve() {
        return ResolveFor<T>(InjectContext{this, std::nullopt, nullptr, std::nullopt, nullptr});
    }
    template <class T>
    std::shared_ptr<T> TryResolve() {
        return TryResolveFor<T>(InjectContext{this, std::nullopt, nullptr, std::nullopt, nullptr});
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        return ResolveAllFor<T>(InjectContext{this, std::nullopt, nullptr, std::nullopt, nullptr});
    }
    template <class T>
    bool HasBinding() const {
        return FindAny(typeid(T));
    }

    // A new T built with injection but not bound; `arguments` fill its Arg<> entries in order.
    template <class T, class... A>
    std::shared_ptr<T> Instantiate(A&&... arguments) {
        Detail::ArgList args;
        (args.emplace_back(std::decay_t<A>(std::forward<A>(arguments))), ...);
        InjectContext context{this, std::type_index(typeid(T)), nullptr, std::nullopt, nullptr};
        auto object = Construct<T>(context, args);
        InjectMethods(*object, context);
        return object;
    }

    // Calls the injected methods of an existing object (an instance binding, a plain object).
    template <class T>
    void Inject(T& object) {
        InjectContext context{this, std::type_index(typeid(T)), &object, std::type_index(typeid(T)), nullptr};
        InjectMethods(object, context);
    }

    // Calls the injected methods of a scene component, whatever its dynamic type.
    void InjectComponent(Engine::Component& component);

    // Core::IResolver, used by injected methods.
    std::shared_ptr<void> ResolveErased(const std::type_index& type, bool optional,
                                        const std::type_index& requester) override;
    std::vector<std::shared_ptr<void>> ResolveAllErased(const std::type_index& type,
                                                        const std::type_index& requester) override;

    // Lifecycle, driven by the context that owns the container.
    void ResolveRoots();
    void Initialize();
    void Tick();
    void LateTick();
    void Dispose();
    bool IsInitialized() const noexcept { return _initialized; }
    bool IsDisposed() const noexcept { return _disposed; }

    // Resolution with an explicit context, for injected methods and factories.
    template <class T>
    std::shared_ptr<T> ResolveFor(const InjectContext& context) {
        auto erased = ResolveContract(typeid(T), context, false);
        return std::static_pointer_cast<T>(erased);
    }
    template <class T>
    std::shared_ptr<T> TryResolveFor(const InjectContext& context) {
        return std::static_pointer_cast<T>(ResolveContract(typeid(T), context, true));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAllFor(const InjectContext& context) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& erased : ResolveAllContracts(typeid(T), context)) {
            result.push_back(std::static_pointer_cast<T>(erased));
        }
        return result;
    }

    // Builds T from its Inject list (used by bindings and factories).
    template <class T>
    std::shared_ptr<T> Construct(const InjectContext& context, Detail::ArgList& args) {
        std::size_t next = 0;
        std::shared_ptr<T> object;
        if constexpr (requires { typename T::Inject; }) {
            object = ConstructWith<T>(typename T::Inject{}, context, args, next);
        } else {
            static_assert(
                std::is_default_constructible_v<T>,
                "A class built by the container needs `using Inject = Di::Types<...>` or a default constructor");
            object = std::make_shared<T>();
        }
        if (next < args.size()) {
            throw DiException("Too many arguments given for type '" + Core::TypeName<T>() + "'");
        }
        return object;
    }

    template <class T>
    void InjectMethods(T& object, const InjectContext& context) {
        auto previous = _injecting;
        _injecting = context;
        try {
            Core::InjectMethods(object, *this);
        } catch (...) {
            _injecting = previous;
            throw;
        }
        _injecting = previous;
    }

private:
    template <class...>
    friend class BindingBuilder;

    template <class T, class... Is>
    BindingBuilder<Is...> BindInterfacesToImpl(Types<Is...>) {
        auto builder = Bind<Is...>();
        builder.template To<T>();
        return builder;
    }
    template <class T, class... Is>
    BindingBuilder<Is..., T> BindInterfacesAndSelfToImpl(Types<Is...>) {
        auto builder = Bind<Is..., T>();
        builder.template To<T>();
        return builder;
    }

    template <class T, class... Ds>
    std::shared_ptr<T> ConstructWith(Types<Ds...>, const InjectContext& context, Detail::ArgList& args,
                                     std::size_t& next) {
        // Braced initialisation evaluates left to right, so Arg<> entries take the arguments in order.
        auto values = std::tuple<decltype(ResolveDependency<Ds>(context, args, next))...>{
            ResolveDependency<Ds>(context, args, next)...};
        return std::apply([](auto&&... v) { return std::make_shared<T>(std::forward<decltype(v)>(v)...); },
                          std::move(values));
    }

    template <class D>
    auto ResolveDependency(const InjectContext& context, Detail::ArgList& args, std::size_t& next) {
        if constexpr (Core::Detail::Unwrap<D, Optional>::value) {
            return TryResolveFor<typename Core::Detail::Unwrap<D, Optional>::Element>(context);
        } else if constexpr (Core::Detail::Unwrap<D, All>::value) {
            return ResolveAllFor<typename Core::Detail::Unwrap<D, All>::Element>(context);
        } else if constexpr (Core::Detail::Unwrap<D, Arg>::value) {
            using V = typename Core::Detail::Unwrap<D, Arg>::Element;
            if (next >= args.size()) {
                throw DiException("Missing argument of type '" + Core::TypeName<V>() + "' for '" +
                                  (context.RequesterType ? Core::TypeName(*context.RequesterType) : "?") + "'");
            }
            auto* value = std::any_cast<V>(&args[next]);
            if (!value) {
                throw DiException("Argument " + std::to_string(next) + " for '" +
                                  (context.RequesterType ? Core::TypeName(*context.RequesterType) : "?") +
                                  "' is not of type '" + Core::TypeName<V>() + "'");
            }
            ++next;
            return V(*value);
        } else {
            return ResolveFor<D>(context);
        }
    }

    Detail::Binding& NewBinding();
    Detail::Erased ResolveContract(const std::type_index& contract, const InjectContext& context, bool optional);
    std::vector<Detail::Erased> ResolveAllContracts(const std::type_index& contract, const InjectContext& context);
    bool FindAny(const std::type_index& contract) const;
    std::vector<Detail::Binding*> Matching(const std::type_index& contract, const InjectContext& context);
    // `optional`: a binding that produces no object gives none instead of failing.
    Detail::Erased Produce(Detail::Binding& binding, const std::type_index& contract, const InjectContext& context,
                           bool optional = false);
    void ForEachLifecycle(const std::type_index& contract, const std::function<void(void*)>& call, bool guarded);
    std::string ResolutionPath() const;

    DiContainer* _parent;
    std::vector<std::unique_ptr<Detail::Binding>> _bindings;
    std::unordered_map<std::type_index, Detail::Erased> _singlesByConcrete;
    std::vector<std::pair<Detail::Binding*, Detail::Erased>> _created;
    std::vector<std::type_index> _building;
    // The object whose injected methods are running, for resolutions made on its behalf.
    InjectContext _injecting;
    bool _initialized = false;
    bool _disposed = false;
};

template <class... Contracts>
template <class T>
BindingBuilder<Contracts...>& BindingBuilder<Contracts...>::To() {
    SetConcrete<T>();
    _binding.fromNew = true;
    _binding.create = [](DiContainer& container, const InjectContext& context, Detail::ArgList& args) {
        return Detail::Erased(container.template Construct<T>(context, args));
    };
    _binding.injectMethods = [](DiContainer& container, const Detail::Erased& object) {
        auto& typed = *std::static_pointer_cast<T>(object);
        InjectContext context{&container, std::type_index(typeid(T)), &typed, std::type_index(typeid(T)), nullptr};
        container.InjectMethods(typed, context);
    };
    return *this;
}

} // namespace Platform::Di
