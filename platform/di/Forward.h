#pragma once

// The container's types by name, for headers that only pass them around (an installer's
// InstallBindings, a member pointing at the container). Code that binds or resolves includes
// platform/di/DiContainer.h.
namespace Platform::Di {

class DiContainer;
struct InjectContext;
class Instantiator;
template <class T, class... Args>
class PlaceholderFactory;

} // namespace Platform::Di
