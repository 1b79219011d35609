#pragma once

namespace Platform::Engine {
class GameObject;
}
namespace Quillmoor::Fablegrove::Quest {
class QuestPanelView;
}

namespace Fablegrove::App {

// The quest panel of the board screen, under `parent` (a screen-sized rectangle): a row of quest cards along
// the top, below the HUD's counters and beside the way back, leaving the top-right corner to the book's
// cover. Each card shows its goals' item icons with their counters or checkmarks and its currency reward,
// and takes the board items dropped on it.
Quillmoor::Fablegrove::Quest::QuestPanelView& BuildQuestPanel(Platform::Engine::GameObject& parent);

// Where the panel sits on the 1080 x 1920 screen: from the top edge, and what it leaves free on either side.
inline constexpr float QuestPanelTop = 165.f;
inline constexpr float QuestPanelHeight = 240.f;
inline constexpr float QuestPanelLeftInset = 240.f;
inline constexpr float QuestPanelRightInset = 220.f;

} // namespace Fablegrove::App
