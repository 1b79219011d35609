#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The store dialog's template under "StoreDialog" and the icons of the store's entries.
void RegisterStoreTemplates();
// On the project context's object: the purchases' and the store's installers, and in production the
// store's debug options.
void AddStoreToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);

} // namespace Fablegrove::App
