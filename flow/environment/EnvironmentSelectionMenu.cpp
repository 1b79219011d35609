/*
 * Leads from the first scene to the main one, either from Start when auto-play is on or from the
 * button that OnGUI draws. Both ways go through PlayGame.
 */
#include "flow/environment/EnvironmentSelectionMenu.h"

#include "flow/orchestration/OrchestrationService.h"
#include "framework/debugtools/GUITools.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/EnumNames.h"

namespace Quillmoor::Fablegrove::Environment {

void EnvironmentSelectionMenu::Start() {
    if (_autoPlay) {
        PlayGame();
    }
}

void EnvironmentSelectionMenu::PlayGame() {
    // The scene is looked up by the enumerator's own name, so renaming Main means renaming the
    // scene too.
    Platform::Engine::SceneManager::LoadScene(
        std::string(Platform::Json::EnumToString(Orchestration::OrchestrationService::Scene::Main)));
}

void EnvironmentSelectionMenu::OnGUI() {
    // Computed at every draw, so the menu follows a resized screen.
    const auto area = MenuArea(Platform::Engine::Screen::Width(), Platform::Engine::Screen::Height());
    Platform::Engine::Gui::BeginArea(area.x, area.y, area.width, area.height);
    DebugTools::GUITools::AddButtonForMethod(*this, &EnvironmentSelectionMenu::PlayGame, PlayGameLabel);
    Platform::Engine::Gui::EndArea();
}

EnvironmentSelectionMenu::Area EnvironmentSelectionMenu::MenuArea(int screenWidth, int screenHeight) {
    // Halves in whole pixels, rounded down, also for odd sizes.
    auto half = [](int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); };
    // 150 is half the width of 300. A 1281 x 721 screen gives x = 640 - 150 = 490 and y = 360.
    return Area{half(screenWidth) - 150, half(screenHeight), 300, 300};
}

} // namespace Quillmoor::Fablegrove::Environment
