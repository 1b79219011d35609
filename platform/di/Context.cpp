/*
 * Builds the containers of the project, of loaded scenes and of objects with a context of their
 * own, and injects object trees from them. At all three levels the order is the same: common
 * bindings, installers, injection, then initialisation, because injection needs the bindings and
 * initialisation may use injected objects. The tree walk hands an object with its own context to
 * that context, which builds a child container and walks on from there. Scene events and two frame
 * phases drive the project and scene containers, while an object's context ticks and disposes its
 * container from the object's own callbacks.
 */
#include "platform/di/Context.h"

#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"

#include <functional>
#include <vector>

namespace Platform::Di {

namespace {
ContextRuntime*& CurrentRuntime() {
    static ContextRuntime* current = nullptr;
    return current;
}

bool HoldsOwnContext(const Engine::GameObject& object) {
    return object.GetComponent<GameObjectContext>() != nullptr;
}

// Every live component of `object` and of the objects under it, inactive ones included, depth first; an
// object below `object` that holds a context of its own is handed to `nested` instead of being walked.
void VisitOwnTree(Engine::GameObject& object, const std::function<void(Engine::Component&)>& visit,
                  const std::function<void(Engine::GameObject&)>& nested) {
    if (object.IsDestroyed()) {
        return;
    }
    for (auto* component : object.Components()) {
        visit(*component);
    }
    auto& transform = object.GetTransform();
    // The children are copied into handles after the components were visited, since a visit may
    // run code that adds, moves or destroys objects. A child that dies while a sibling is visited
    // is then skipped below.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    children.reserve(transform.ChildCount());
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        children.emplace_back(transform.GetChild(i).GetGameObject());
    }
    for (auto& child : children) {
        auto* live = child.Get();
        if (!live || live->IsDestroyed()) {
            continue;
        }
        // The test is made on children and not on the object the walk starts from, so a context
        // can walk its own object without being handed back to itself.
        if (HoldsOwnContext(*live)) {
            if (nested) {
                nested(*live);
            }
            continue;
        }
        VisitOwnTree(*live, visit, nested);
    }
}

// Mono installers on and under `root`, in hierarchy order, leaving out those of the contexts under it.
std::vector<MonoInstaller*> MonoInstallersOf(Engine::GameObject& root) {
    std::vector<MonoInstaller*> installers;
    VisitOwnTree(
        root,
        [&installers](Engine::Component& component) {
            if (auto* installer = dynamic_cast<MonoInstaller*>(&component)) {
                installers.push_back(installer);
            }
        },
        {});
    return installers;
}

// Injects the tree of `root` from `container`, the trees of the contexts in it from their own.
void InjectWith(DiContainer& container, Engine::GameObject& root) {
    // The container that reaches a context becomes its parent. Build walks on with the new
    // container and comes back here for a context further down, so nesting in the hierarchy gives
    // the same nesting of containers.
    if (auto* context = root.GetComponent<GameObjectContext>()) {
        context->Build(container);
        return;
    }
    VisitOwnTree(
        root, [&container](Engine::Component& component) { container.InjectComponent(component); },
        [&container](Engine::GameObject& nested) { InjectWith(container, nested); });
}
} // namespace

void MonoInstaller::InstallInto(DiContainer& container) {
    // The container is lent for the length of InstallBindings and taken back on the normal and the
    // throwing path, so a later Container() call throws instead of using a pointer to a container
    // that may be gone.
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
    // The mono installers are gathered before the first one runs, so objects created by an
    // installer do not join the list.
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
    InjectWith(*_container, root);
}

GameObjectContext::~GameObjectContext() = default;

DiContainer* GameObjectContext::Container() const noexcept {
    return _runtime.container.get();
}

void GameObjectContext::Build(DiContainer& parent) {
    if (_runtime.built) {
        return;
    }
    // Marked before the installers run, so a second call returns at once even while the first is
    // still at work. Disposal does not clear the mark, so the context is not built again.
    _runtime.built = true;
    auto container = std::make_shared<DiContainer>(&parent);
    ContextRuntime::BindCommon(*container);
    InstallInto(*container);
    auto* own = container.get();
    VisitOwnTree(
        GetGameObject(), [own](Engine::Component& component) { own->InjectComponent(component); },
        [own](Engine::GameObject& nested) { InjectWith(*own, nested); });
    // Container() stays null while the installers and the injection run, and is set by the time
    // the initialisables do.
    _runtime.container = std::move(container);
    _runtime.container->Initialize();
}

void GameObjectContext::Update() {
    if (auto* container = _runtime.container.get()) {
        container->Tick();
    }
}

void GameObjectContext::LateUpdate() {
    if (auto* container = _runtime.container.get()) {
        container->LateTick();
    }
}

void GameObjectContext::OnDestroy() {
    // The member is emptied first, so Container() is null during Dispose and a later update finds
    // nothing to tick.
    if (auto container = std::move(_runtime.container)) {
        container->Dispose();
    }
}

void Instantiator::InjectComponent(Engine::Component& component) {
    _container->InjectComponent(component);
}

Engine::Templates::BeforeAwake Instantiator::InjectTree() {
    // The callback holds a bare pointer to this instantiator, which has to live until the
    // instantiation has used it.
    return [this](Engine::GameObject& clone) { InjectGameObject(clone); };
}

ContextRuntime::ContextRuntime(Engine::Engine& engine, std::string projectContextAddress)
    : _previous(CurrentRuntime()), _projectContextAddress(std::move(projectContextAddress)) {
    // The runtime that was current is remembered and put back by the destructor, so runtimes nest
    // like a stack.
    CurrentRuntime() = this;
    _subscriptions.push_back(
        Engine::SceneManager::SceneLoading().Subscribe([this](Engine::Scene& s) { OnSceneLoading(s); }));
    _subscriptions.push_back(
        Engine::SceneManager::SceneUnloaded().Subscribe([this](Engine::Scene& s) { OnSceneUnloaded(s); }));
    _subscriptions.push_back(engine.AddPhaseHandler(Engine::FramePhase::ContainerTick, [this] {
        // The project container exists before its installers have finished, hence the second test.
        // Scenes tick after it, in the order of the map's keys, which are scene addresses, not in
        // loading order.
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
    // The handlers capture this runtime and use its containers, so they go first. Scene containers
    // go before the project container because their lookups continue into it.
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
    // A lookup stops at the nearest match, so each container needs this binding itself: with the
    // parent's instantiator, a prefab made in a scene would be injected without the scene's
    // bindings.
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
    // Assigned before anything is installed, so a call that comes back here from an installer gets
    // the container under construction instead of starting a second one.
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
    // Without a SceneContext the scene is injected from the project container and gets no map
    // entry, so SceneContainer returns null for it.
    Instantiator instantiator(*container);
    for (auto* root : scene.Roots()) {
        instantiator.InjectGameObject(*root);
    }
    if (owned) {
        // The scene's roots are injected before the first initialisable runs. The map entry
        // follows, so SceneContainer does not find a newly loading scene until Initialize has
        // returned.
        owned->Initialize();
        _scenes[&scene] = std::move(owned);
    }
}

void ContextRuntime::OnSceneUnloaded(Engine::Scene& scene) {
    auto it = _scenes.find(&scene);
    if (it == _scenes.end()) {
        return;
    }
    // Taken out of the map before Dispose, so lookups no longer find the container while its
    // objects shut down. It is destroyed when this function ends.
    auto container = std::move(it->second);
    _scenes.erase(it);
    container->Dispose();
}

} // namespace Platform::Di
