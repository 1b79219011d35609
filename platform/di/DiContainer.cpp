/*
 * Keeps a list of bindings and turns requests for a type into objects, asking this container first
 * and then its parents. The container that owns the matching binding builds the object, caches it
 * unless it is transient, and records it in creation order. Initialize builds the eager objects
 * and starts them, after which Tick and LateTick may run; Dispose walks the creation record
 * backwards. Two pieces of state follow the work in progress: the context of the component being
 * injected, and the stack of types being built, which is used to report cycles.
 */
#include "platform/di/DiContainer.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Component.h"

#include <algorithm>
#include <unordered_set>

namespace Platform::Di {

namespace {
std::string Describe(const InjectContext& context) {
    return context.RequesterType ? Core::TypeName(*context.RequesterType) : std::string("the container");
}

// Resets a flag on scope exit, also when construction throws.
struct BuildGuard {
    Detail::Binding& binding;
    std::vector<std::type_index>& building;
    ~BuildGuard() {
        binding.constructing = false;
        // The guard is made right after its type is pushed and nested builds finish first, so the
        // last entry is its own.
        building.pop_back();
    }
};
} // namespace

// The parent is a bare pointer followed by lookups, so it has to outlive this container.
DiContainer::DiContainer(DiContainer* parent) : _parent(parent) {}

DiContainer::~DiContainer() {
    if (!_disposed) {
        Dispose();
    }
}

Detail::Binding& DiContainer::NewBinding() {
    if (_disposed) {
        throw DiException("Binding into a disposed container");
    }
    // Bindings are held by pointer, so references to them, such as those in the creation record,
    // stay valid when the list grows.
    auto binding = std::make_unique<Detail::Binding>();
    binding->order = _bindings.size();
    _bindings.push_back(std::move(binding));
    return *_bindings.back();
}

bool DiContainer::FindAny(const std::type_index& contract) const {
    for (const auto* container = this; container; container = container->_parent) {
        // Conditions on the requester are not looked at, so true does not promise that a given
        // request can be resolved.
        for (const auto& binding : container->_bindings) {
            if (binding->Has(contract)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Detail::Binding*> DiContainer::Matching(const std::type_index& contract, const InjectContext& context) {
    std::vector<Detail::Binding*> result;
    for (auto& binding : _bindings) {
        if (!binding->Has(contract)) {
            continue;
        }
        // A conditional binding needs the exact requester type, not a derived one, and is passed
        // over when the request names no requester.
        if (binding->whenInjectedInto &&
            (!context.RequesterType || *context.RequesterType != *binding->whenInjectedInto)) {
            continue;
        }
        result.push_back(binding.get());
    }
    return result;
}

Detail::Erased DiContainer::ResolveContract(const std::type_index& contract, const InjectContext& context,
                                            bool optional) {
    if (contract == std::type_index(typeid(DiContainer))) {
        // The container itself, not owned by whoever asks.
        return Detail::Erased(std::shared_ptr<void>(), static_cast<void*>(this));
    }
    for (auto* container = this; container; container = container->_parent) {
        auto matches = container->Matching(contract, context);
        // The nearest container with a match answers. One match here and one in the parent gives
        // the one here; two here throw, even for an optional request.
        if (matches.size() > 1) {
            throw DiException("Found multiple matches when only one was expected for type '" +
                              Core::TypeName(contract) + "' while building '" + Describe(context) + "'");
        }
        if (matches.size() == 1) {
            // The owner of the binding builds the object and is the container passed to its create
            // function, so dependencies looked up through it do not see bindings made in a child.
            return container->Produce(*matches.front(), contract, context, optional);
        }
    }
    if (optional) {
        return nullptr;
    }
    throw DiException("Unable to resolve '" + Core::TypeName(contract) + "' while building '" + Describe(context) +
                      "'" + ResolutionPath());
}

std::vector<Detail::Erased> DiContainer::ResolveAllContracts(const std::type_index& contract,
                                                             const InjectContext& context) {
    std::vector<Detail::Erased> result;
    // Matches here come before those of the parents. No match gives an empty list, not an error.
    for (auto* container = this; container; container = container->_parent) {
        for (auto* binding : container->Matching(contract, context)) {
            result.push_back(container->Produce(*binding, contract, context));
        }
    }
    return result;
}

std::shared_ptr<void> DiContainer::ResolveErased(const std::type_index& type, bool optional,
                                                 const std::type_index& requester) {
    // Starting from a copy of the current injection context lets a method binding see which
    // component the value is for; the container and the requester are replaced.
    auto context = _injecting;
    context.Container = this;
    context.RequesterType = requester;
    return ResolveContract(type, context, optional);
}

std::vector<std::shared_ptr<void>> DiContainer::ResolveAllErased(const std::type_index& type,
                                                                 const std::type_index& requester) {
    auto context = _injecting;
    context.Container = this;
    context.RequesterType = requester;
    return ResolveAllContracts(type, context);
}

void DiContainer::InjectComponent(Engine::Component& component) {
    // Injecting one component can set off the injection of another, for instance when a dependency
    // instantiates a prefab. The outer context is put back afterwards, or the outer component's
    // remaining requests would carry the inner one's.
    auto previous = _injecting;
    _injecting = InjectContext{this, std::type_index(typeid(component)), &component, std::type_index(typeid(component)),
                               &component};
    try {
        component.InjectDependencies(*this);
    } catch (...) {
        _injecting = previous;
        throw;
    }
    _injecting = previous;
}

Detail::Erased DiContainer::Produce(Detail::Binding& binding, const std::type_index& contract,
                                    const InjectContext& context, bool optional) {
    const bool single = binding.scope != Detail::Binding::Scope::Transient;
    // An erased pointer carries no type, and with multiple inheritance an interface can sit at
    // another address than its object. The stored cast gives the address for this contract, which
    // the casts from void* in the lifecycle calls rely on.
    auto upcast = [&](const Detail::Erased& object) {
        auto it = binding.upcasts.find(contract);
        if (it == binding.upcasts.end()) {
            throw DiException("Binding of '" + Core::TypeName(contract) + "' has no concrete type");
        }
        return it->second(object);
    };
    if (single && binding.instance) {
        return upcast(binding.instance);
    }
    if (!binding.create) {
        throw DiException("Binding of '" + Core::TypeName(contract) +
                          "' has no concrete type (use To, FromInstance or "
                          "FromMethod)");
    }
    // If two single bindings name the same class, the first one asked builds it and the other
    // takes that instance, without using its own arguments or running its own callbacks.
    if (single && binding.fromNew) {
        // One instance per concrete type and container, whichever binding asks first.
        if (auto it = _singlesByConcrete.find(binding.concrete); it != _singlesByConcrete.end()) {
            binding.instance = it->second;
            return upcast(binding.instance);
        }
    }
    // If A needs B and B needs A during construction, the second request for A finds the flag set,
    // and the message ends in A -> B -> A.
    if (binding.constructing) {
        throw DiException("Found circular dependency when creating '" + Core::TypeName(binding.concrete) + "'" +
                          ResolutionPath() + " -> " + Core::TypeName(binding.concrete));
    }
    binding.constructing = true;
    _building.push_back(binding.concrete);
    Detail::Erased object;
    {
        BuildGuard guard{binding, _building};
        InjectContext buildContext = context;
        buildContext.Container = this;
        if (binding.fromNew) {
            // A newly constructed object is the requester of what it needs, so conditions test its
            // class and not the caller's. A method binding keeps the caller's requester and
            // object.
            buildContext.RequesterType = binding.concrete;
            buildContext.ObjectInstance = nullptr;
            buildContext.ObjectType.reset();
        }
        // The copy leaves the binding's own arguments intact for the next build.
        auto args = binding.arguments;
        object = binding.create(*this, buildContext, args);
    }
    if (!object) {
        // A method binding may have nothing to give (no camera above a component): an optional request
        // then gets none, a required one fails.
        if (optional) {
            return nullptr;
        }
        throw DiException("The binding of '" + Core::TypeName(contract) + "' produced no object");
    }
    // Cached before the injection methods run, so two singles may refer to each other through
    // those methods: the second finds the first here instead of building it again. A null result
    // never gets this far, so the next request runs create again.
    if (single) {
        binding.instance = object;
        if (binding.fromNew) {
            _singlesByConcrete[binding.concrete] = object;
        }
    }
    if (binding.injectMethods) {
        binding.injectMethods(*this, object);
    }
    // Recorded after its dependencies: if A needs a new B from this container, the record reads B,
    // A, and Dispose takes A first while B still works. Transient objects are recorded too and so
    // stay alive until disposal.
    _created.emplace_back(&binding, object);
    for (auto& callback : binding.onInstantiated) {
        callback(context, object);
    }
    return upcast(object);
}

std::string DiContainer::ResolutionPath() const {
    // The text is appended to an error message, so it is empty when nothing is being built. With A
    // and B under construction it reads ". Object graph: A -> B".
    if (_building.empty()) {
        return {};
    }
    std::string path = ". Object graph: ";
    for (std::size_t i = 0; i < _building.size(); ++i) {
        if (i > 0) {
            path += " -> ";
        }
        path += Core::TypeName(_building[i]);
    }
    return path;
}

void DiContainer::ResolveRoots() {
    static const std::type_index lifecycle[] = {typeid(IInitializable), typeid(ITickable), typeid(ILateTickable),
                                                typeid(IDisposable)};
    InjectContext context{this, std::nullopt, nullptr, std::nullopt, nullptr};
    // Index loop: resolving may add bindings (factories bind lazily in some installers).
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        auto& binding = *_bindings[i];
        bool eager = binding.nonLazy;
        for (const auto& c : lifecycle) {
            eager = eager || binding.Has(c);
        }
        // A transient object made here would serve no later request. For the others the choice of
        // contract does not matter, since the result is dropped and the instance stays cached.
        if (eager && binding.scope != Detail::Binding::Scope::Transient) {
            Produce(binding, binding.contracts.front(), context);
        }
    }
}

void DiContainer::ForEachLifecycle(const std::type_index& contract, const std::function<void(void*)>& call,
                                   bool guarded) {
    InjectContext context{this, std::nullopt, nullptr, std::nullopt, nullptr};
    // Addresses are compared after the cast to the contract, so an object reached through several
    // bindings is called once per pass.
    std::unordered_set<void*> seen;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        auto& binding = *_bindings[i];
        if (!binding.Has(contract)) {
            continue;
        }
        // Unguarded errors leave the loop and reach the caller of Initialize. Guarded ones are
        // logged and the pass goes on, so one failing tick does not stop the others.
        if (!guarded) {
            auto target = Produce(binding, contract, context);
            if (seen.insert(target.get()).second) {
                call(target.get());
            }
            continue;
        }
        try {
            auto target = Produce(binding, contract, context);
            if (seen.insert(target.get()).second) {
                call(target.get());
            }
        } catch (...) {
            const auto error = std::current_exception();
            Core::Console::Error(Core::ExceptionTypeName(error) + ": " + Core::ExceptionMessage(error));
        }
    }
}

void DiContainer::Initialize() {
    if (_initialized || _disposed) {
        return;
    }
    // Set first, so a nested call does nothing. The eager objects are all built before the first
    // IInitializable is called.
    _initialized = true;
    ResolveRoots();
    ForEachLifecycle(
        typeid(IInitializable), [](void* p) { static_cast<IInitializable*>(p)->Initialize(); }, false);
}

void DiContainer::Tick() {
    if (!_initialized || _disposed) {
        return;
    }
    ForEachLifecycle(
        typeid(ITickable), [](void* p) { static_cast<ITickable*>(p)->Tick(); }, true);
}

void DiContainer::LateTick() {
    if (!_initialized || _disposed) {
        return;
    }
    ForEachLifecycle(
        typeid(ILateTickable), [](void* p) { static_cast<ILateTickable*>(p)->LateTick(); }, true);
}

void DiContainer::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the loop, so a Dispose call coming from one of the objects returns at once and
    // new bindings are refused from here on.
    _disposed = true;
    // Reverse creation order; an object seen through several bindings is disposed once.
    std::unordered_set<void*> done;
    const std::type_index disposable = typeid(IDisposable);
    for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
        auto& [binding, object] = *it;
        auto cast = binding->upcasts.find(disposable);
        // The binding that made the object has to list IDisposable as a contract; a class that
        // merely implements it is passed over.
        if (cast == binding->upcasts.end() || !binding->Has(disposable)) {
            continue;
        }
        auto target = cast->second(object);
        if (!done.insert(target.get()).second) {
            continue;
        }
        try {
            static_cast<IDisposable*>(target.get())->Dispose();
        } catch (...) {
            const auto error = std::current_exception();
            Core::Console::Error(Core::ExceptionTypeName(error) + ": " + Core::ExceptionMessage(error));
        }
    }
    // Objects are released only after every Dispose has run.
    _created.clear();
    // The creation record, this map and the bindings share ownership, so an object is freed once
    // all three have let go and nobody outside holds it.
    _singlesByConcrete.clear();
    for (auto& binding : _bindings) {
        binding->instance.reset();
    }
}

} // namespace Platform::Di
