#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The covers of the shipped books under their books' addresses ("Books/garden", "Books/orchard") and the
// bookshelf dialog "BookshelfDialog", each known to the asset catalogue.
void RegisterBookTemplates();
// The board screen's book panel: the active book's cover at the top right, under the HUD's counters.
void AddBookPanel(Platform::Engine::GameObject& screen);

} // namespace Fablegrove::App
