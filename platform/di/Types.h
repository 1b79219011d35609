#pragma once

#include "platform/core/Injection.h"

#include <memory>
#include <vector>

namespace Platform::Di {

// Type lists a class uses to say what it is and what it needs:
//   using Interfaces = Di::Types<IFoo, Di::IInitializable>;      // contracts for BindInterfacesTo
//   using Inject = Di::Types<IBar, Di::Optional<IBaz>, Di::All<IQux>, Di::Arg<int>>;
// The constructor then takes (std::shared_ptr<IBar>, std::shared_ptr<IBaz> /*may be null*/,
// std::vector<std::shared_ptr<IQux>>, int /*from WithArguments or a factory's Create*/), in that order.
template <class... Ts>
struct Types {};

// A dependency that may be missing. In an Inject list the constructor receives a possibly null
// shared_ptr; as an injected method's parameter type it is received as is.
using Core::Optional;

// Every binding of a contract, this context's first, then its parents'.
template <class T>
struct All {};

// A value supplied at binding time (WithArguments) or at creation (a factory's Create), in order.
template <class T>
struct Arg {};

// Injected methods: a class's own list, a derived class's extension of its base's list, and the check
// the container makes on every list it runs (see platform/core/Injection.h).
using Core::Extend;
using Core::KeepsBaseInjectMethods;
using Core::Methods;

// Lifecycle contracts, called by the container for objects bound to them.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Platform::Di
