/*
 * Forwards the static template calls to the world of the running engine, which holds the
 * registrations and the built trees and does the cloning. Without a running engine World::Current
 * throws, so even registration needs an engine first.
 */
#include "platform/engine/Templates.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/World.h"

namespace Platform::Engine {

void Templates::Register(const std::string& address, Builder builder) {
    World::Current().RegisterTemplate(address, std::move(builder));
}

bool Templates::IsRegistered(const std::string& address) {
    return World::Current().HasTemplate(address);
}

GameObject& Templates::Get(const std::string& address) {
    return World::Current().GetTemplate(address);
}

GameObject& Templates::Instantiate(const std::string& address, Transform* parent, bool worldPositionStays,
                                   const BeforeAwake& beforeAwake) {
    auto& world = World::Current();
    return world.Instantiate(world.GetTemplate(address), parent, worldPositionStays, beforeAwake);
}

GameObject& Templates::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                                   const BeforeAwake& beforeAwake) {
    return World::Current().Instantiate(original, parent, worldPositionStays, beforeAwake);
}

Component& Templates::InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays,
                                           const BeforeAwake& beforeAwake) {
    if (original.IsDestroyed()) {
        throw Core::InvalidOperationException("Cannot instantiate the destroyed component " + original.TypeName());
    }
    // The world clones the whole object, not one component; the map records which copy came from
    // which original, and the lookup picks the counterpart. CloneTree leaves destroyed components
    // out of it, hence the check above: without it the lookup would find no entry.
    World::CloneMap map;
    World::Current().Instantiate(original.GetGameObject(), parent, worldPositionStays, beforeAwake, &map);
    return static_cast<Component&>(*map.at(&original));
}

} // namespace Platform::Engine
