#pragma once

#include "platform/di/Forward.h"
#include "platform/engine/Component.h"

namespace Platform::Di {

// An installer written in code (tests, plain feature installers).
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

// An installer that lives on a scene object: the context it belongs to runs it when it builds its container.
// Concrete installers derive through Engine::ComponentT<MyInstaller, MonoInstaller>.
class MonoInstaller : public Engine::Component {
public:
    virtual void InstallBindings() = 0;

    // Runs InstallBindings against `container`.
    void InstallInto(DiContainer& container);

protected:
    // Valid while InstallBindings runs.
    DiContainer& Container() const;

private:
    DiContainer* _container = nullptr;
};

} // namespace Platform::Di
