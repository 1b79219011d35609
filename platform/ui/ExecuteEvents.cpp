/*
 * Non-template helpers behind the event dispatch: a snapshot of an object's components, failure
 * reporting and the step to the parent.
 */
#include "platform/ui/ExecuteEvents.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"

namespace Platform::Ui::ExecuteEvents::Detail {

// Being a copy, the list leaves out components that a handler adds during the event.
std::vector<std::shared_ptr<Engine::Component>> HeldComponents(const Engine::GameObject& target) {
    std::vector<std::shared_ptr<Engine::Component>> held;
    for (auto* component : target.Components()) {
        held.push_back(std::static_pointer_cast<Engine::Component>(component->shared_from_this()));
    }
    return held;
}

void ReportFailure(const Engine::Component& component, const std::exception_ptr& error) {
    // A handler may fail on a component without an object, which is then reported as "?".
    const std::string objectName = component.HasGameObject() ? component.GetGameObject().Name() : std::string("?");
    Core::Console::Error(Core::ExceptionTypeName(error) + " in UI event handler " + component.TypeName() + " on '" +
                         objectName + "': " + Core::ExceptionMessage(error));
}

Engine::GameObject* ParentOf(const Engine::GameObject& object) noexcept {
    auto* parent = object.GetTransform().Parent();
    // Null at a root object ends the upward walks.
    return parent ? &parent->GetGameObject() : nullptr;
}

} // namespace Platform::Ui::ExecuteEvents::Detail
