#pragma once

#include "platform/di/DiContainer.h"

#include <functional>
#include <memory>

namespace Platform::Di {

// Creates objects with injection at run time: Create(args...) builds T from its Inject list, the Arg<>
// entries taking `args` in order, or calls the method given at binding time.
template <class T, class... Args>
class PlaceholderFactory {
public:
    using Method = std::function<std::shared_ptr<T>(DiContainer&, Args...)>;

    PlaceholderFactory(DiContainer& container, Method method) : _container(&container), _method(std::move(method)) {}

    std::shared_ptr<T> Create(Args... args) {
        if (_method) {
            return _method(*_container, args...);
        }
        return _container->Instantiate<T>(args...);
    }

private:
    DiContainer* _container;
    Method _method;
};

// c.BindFactory<Item, std::string>() makes PlaceholderFactory<Item, std::string> resolvable;
// .FromMethod(fn(container, args...)) replaces the default construction.
template <class T, class... Args>
class FactoryBindingBuilder {
public:
    using Factory = PlaceholderFactory<T, Args...>;

    FactoryBindingBuilder(DiContainer& container)
        : _container(container), _method(std::make_shared<typename Factory::Method>()) {
        auto method = _method;
        auto* owner = &_container;
        _container.Bind<Factory>()
            .FromMethod([owner, method](const InjectContext&) { return std::make_shared<Factory>(*owner, *method); })
            .AsSingle();
    }

    FactoryBindingBuilder& FromMethod(typename Factory::Method method) {
        *_method = std::move(method);
        return *this;
    }

private:
    DiContainer& _container;
    std::shared_ptr<typename Factory::Method> _method;
};

template <class T, class... Args>
FactoryBindingBuilder<T, Args...> BindFactory(DiContainer& container) {
    return FactoryBindingBuilder<T, Args...>(container);
}

} // namespace Platform::Di
