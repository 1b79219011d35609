#include "platform/di/Context.h"

#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"

namespace Platform::Di {

namespace {
ContextRuntime*& CurrentRuntime() {
    static ContextRuntime* current = nullptr;
    return current;
}

// Mono installers on and under `root`, in hierarchy order.
std::vector<MonoInstaller*> MonoInstallersOf(Engine::GameObject& root) {
    std::vector<MonoInstaller*> installers;
    Engine::ForEachComponent(root, [&installers](Engine::Component& component) {
        if (auto* installer = dynamic_cast<MonoInstaller*>(&component)) {
            installers.push_back(installer);
        }
    });
    return installers;
}
} // namespace

void MonoInstaller::InstallInto(DiContainer& container) {
    _container = &container;
    try {
        InstallBindings();
    } catch (...) {
        _container = nullptr;
        throw;
    }
    _container = nullptr;
}

DiContainer& MonoInstaller::Container() const {
    if (!_container) {
        throw DiException("An installer's container is only available while it installs");
    }
    return *_container;
}

void Context::InstallInto(DiContainer& container) {
    for (auto* installer : MonoInstallersOf(GetGameObject())) {
        installer->InstallInto(container);
    }
    for (auto& installer : Installers) {
        if (installer) {
            installer->InstallBindings(container);
        }
    }
}

Engine::GameObject& Instantiator::InstantiatePrefab(const std::string& address, Engine::Transform* parent) {
    return Engine::Templates::Instantiate(address, parent, false, InjectTree());
}

Engine::GameObject& Instantiator::InstantiatePrefab(const Engine::GameObject& original, Engine::Transform* parent) {
    return Engine::Templates::Instantiate(original, parent, false, InjectTree());
}

void Instantiator::InjectGameObject(Engine::GameObject& root) {
    Engine::ForEachComponent(root, [this](Engine::Component& component) { InjectComponent(component); });
}

void Instantiator::InjectComponent(Engine::Component& component) {
    _container->InjectComponent(component);
}

Engine::Templates::BeforeAwake Instantiator::InjectTree() {
    return [this](Engine::GameObject& clone) { InjectGameObject(clone); };
}

ContextRuntime::ContextRuntime(Engine::Engine& engine, std::string projectContextAddress)
    : _previous(CurrentRuntime()), _projectContextAddress(std::move(projectContextAddress)) {
    CurrentRuntime() = this;
    _subscriptions.push_back(
        Engine::SceneManager::SceneLoading().Subscribe([this](Engine::Scene& s) { OnSceneLoading(s); }));
    _subscriptions.push_back(
        Engine::SceneManager::SceneUnloaded().Subscribe([this](Engine::Scene& s) { OnSceneUnloaded(s); }));
    _subscriptions.push_back(engine.AddPhaseHandler(Engine::FramePhase::ContainerTick, [this] {
        if (_project && _projectInitialized) {
            _project->Tick();
        }
        for (auto& [scene, container] : _scenes) {
            container->Tick();
        }
    }));
    _subscriptions.push_back(engine.AddPhaseHandler(Engine::FramePhase::LateUpdate, [this] {
        if (_project && _projectInitialized) {
            _project->LateTick();
        }
        for (auto& [scene, container] : _scenes) {
            container->LateTick();
        }
    }));
}

ContextRuntime::~ContextRuntime() {
    _subscriptions.clear();
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        it->second->Dispose();
    }
    _scenes.clear();
    if (_project) {
        _project->Dispose();
        _project.reset();
    }
    if (CurrentRuntime() == this) {
        CurrentRuntime() = _previous;
    }
}

ContextRuntime* ContextRuntime::Current() noexcept {
    return CurrentRuntime();
}

void ContextRuntime::BindCommon(DiContainer& container) {
    auto* owner = &container;
    container.Bind<Instantiator>()
        .FromMethod([owner](const InjectContext&) { return std::make_shared<Instantiator>(*owner); })
        .AsSingle();
}

DiContainer& ContextRuntime::ProjectContainer() {
    EnsureProjectContext();
    return *_project;
}

DiContainer& ContextRuntime::ActiveContainer() {
    if (auto* scene = SceneContainer(Engine::SceneManager::ActiveScene())) {
        return *scene;
    }
    return ProjectContainer();
}

DiContainer* ContextRuntime::SceneContainer(const Engine::Scene& scene) {
    auto it = _scenes.find(&scene);
    return it == _scenes.end() ? nullptr : it->second.get();
}

void ContextRuntime::EnsureProjectContext() {
    if (_project) {
        return;
    }
    _project = std::make_unique<DiContainer>();
    BindCommon(*_project);
    if (Engine::Templates::IsRegistered(_projectContextAddress)) {
        auto* project = _project.get();
        auto& root = Engine::Templates::Instantiate(_projectContextAddress, nullptr, false,
                                                    [project](Engine::GameObject& clone) {
                                                        Engine::DontDestroyOnLoad(clone);
                                                        if (auto* context = clone.GetComponent<ProjectContext>()) {
                                                            context->InstallInto(*project);
                                                        }
                                                        Instantiator(*project).InjectGameObject(clone);
                                                    });
        (void)root;
    }
    _projectInitialized = true;
    _project->Initialize();
}

void ContextRuntime::OnSceneLoading(Engine::Scene& scene) {
    EnsureProjectContext();
    SceneContext* sceneContext = nullptr;
    for (auto* root : scene.Roots()) {
        if (auto* found = root->GetComponentInChildren<SceneContext>(true)) {
            sceneContext = found;
            break;
        }
    }
    DiContainer* container = _project.get();
    std::unique_ptr<DiContainer> owned;
    if (sceneContext) {
        owned = std::make_unique<DiContainer>(_project.get());
        BindCommon(*owned);
        sceneContext->InstallInto(*owned);
        container = owned.get();
    }
    Instantiator instantiator(*container);
    for (auto* root : scene.Roots()) {
        instantiator.InjectGameObject(*root);
    }
    if (owned) {
        owned->Initialize();
        _scenes[&scene] = std::move(owned);
    }
}

void ContextRuntime::OnSceneUnloaded(Engine::Scene& scene) {
    auto it = _scenes.find(&scene);
    if (it == _scenes.end()) {
        return;
    }
    auto container = std::move(it->second);
    _scenes.erase(it);
    container->Dispose();
}

} // namespace Platform::Di
