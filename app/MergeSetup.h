#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The board screen the lobby shows for the active book (its context, views, pools and the dialogs it opens)
// and the board's placeholder art, under the asset addresses of the shipped board configuration.
void RegisterMergeTemplates();
// The board's debug options, on the project context's debug object of a production context.
void AddMergeToProjectContext(Platform::Engine::GameObject& debug);

// The templates of the board screen's parts, by address.
inline constexpr const char* MergeBoardViewsAddress = "Merge/BoardViews";
inline constexpr const char* MergeItemViewAddress = "Merge/ItemView";
inline constexpr const char* ItemGroupDialogAddress = "ItemGroupDialog";

} // namespace Fablegrove::App
