#pragma once

#include "platform/engine/GameObject.h"

#include <exception>
#include <memory>
#include <vector>

namespace Platform::Ui::ExecuteEvents {

namespace Detail {
// The object's live components, held so that a handler destroying things cannot pull them away.
std::vector<std::shared_ptr<Engine::Component>> HeldComponents(const Engine::GameObject& target);
void ReportFailure(const Engine::Component& component, const std::exception_ptr& error);
Engine::GameObject* ParentOf(const Engine::GameObject& object) noexcept;
} // namespace Detail

// True when an enabled component of the (active) object implements Handler.
template <class Handler>
bool CanHandle(const Engine::GameObject* target) {
    if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) {
        return false;
    }
    for (auto* component : target->Components()) {
        if (dynamic_cast<Handler*>(component) && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// `target` or the nearest parent that can handle Handler, else null.
template <class Handler>
Engine::GameObject* GetEventHandler(Engine::GameObject* target) {
    for (auto* current = target; current; current = Detail::ParentOf(*current)) {
        if (CanHandle<Handler>(current)) {
            return current;
        }
    }
    return nullptr;
}

// Calls `call(handler)` on every enabled component of `target` that implements Handler, each guarded (a
// failure goes to the console). True when at least one handler ran.
template <class Handler, class Call>
bool Execute(Engine::GameObject* target, Call&& call) {
    if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) {
        return false;
    }
    bool handled = false;
    for (const auto& component : Detail::HeldComponents(*target)) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (!handler || !component->IsActiveAndEnabled()) {
            continue;
        }
        handled = true;
        try {
            call(*handler);
        } catch (...) {
            Detail::ReportFailure(*component, std::current_exception());
        }
    }
    return handled;
}

// The same with a handler method: Execute(target, data, &IPointerClickHandler::OnPointerClick).
template <class Handler, class Data, class Param>
bool Execute(Engine::GameObject* target, Data& data, void (Handler::*method)(Param&)) {
    return Execute<Handler>(target, [&data, method](Handler& handler) { (handler.*method)(data); });
}

// Sends the event to the nearest object from `target` upwards that handles it; returns that object or null.
template <class Handler, class Data, class Param>
Engine::GameObject* ExecuteHierarchy(Engine::GameObject* target, Data& data, void (Handler::*method)(Param&)) {
    auto* handlerObject = GetEventHandler<Handler>(target);
    if (handlerObject) {
        Execute(handlerObject, data, method);
    }
    return handlerObject;
}

} // namespace Platform::Ui::ExecuteEvents
