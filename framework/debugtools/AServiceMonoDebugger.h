#pragma once

#include "framework/debugtools/AMonoDebugger.h"
#include "platform/di/Types.h"

#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::DebugTools {

// A debugger for one service (AServiceMonoDebugger<TService>) or for a service and its model
// (AServiceMonoDebugger<TService, TModel>); the container injects each through its own Init. Concrete
// debuggers derive through Platform::Engine::ComponentT<MyDebugger, AServiceMonoDebugger<...>>.
template <class TService, class TModel = void>
class AServiceMonoDebugger;

template <class TService>
class AServiceMonoDebugger<TService, void> : public AMonoDebugger {
public:
    void Init(std::shared_ptr<TService> service) { _service = std::move(service); }
    using InjectMethods = Platform::Di::Extend<AMonoDebugger::InjectMethods, &AServiceMonoDebugger::Init>;

    const std::shared_ptr<TService>& Service() const { return _service; }

private:
    std::shared_ptr<TService> _service;
};

template <class TService, class TModel>
class AServiceMonoDebugger : public AServiceMonoDebugger<TService, void> {
    using ServiceDebugger = AServiceMonoDebugger<TService, void>;

public:
    void Init(std::shared_ptr<TModel> model) { _model = std::move(model); }
    using InjectMethods = Platform::Di::Extend<typename ServiceDebugger::InjectMethods, &AServiceMonoDebugger::Init>;

    const std::shared_ptr<TModel>& Model() const { return _model; }

private:
    std::shared_ptr<TModel> _model;
};

} // namespace Quillmoor::Fablegrove::DebugTools
