#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Environment {

// The first scene's menu: moves on to the main scene at once unless auto-play was cleared in the scene.
class EnvironmentSelectionMenu final : public Platform::Engine::ComponentT<EnvironmentSelectionMenu> {
public:
    static constexpr const char* PlayGameLabel = "PlayGame";

    struct Area {
        int x = 0;
        int y = 0;
        int width = 300;
        int height = 300;
    };

    bool AutoPlay() const { return _autoPlay; }
    void SetAutoPlay(bool autoPlay) { _autoPlay = autoPlay; }

    // Loads the main scene in place of this one.
    void PlayGame();

    // Where the immediate-mode GUI draws the menu's one button: centred horizontally, from mid-height down.
    static Area MenuArea(int screenWidth, int screenHeight);

protected:
    void Start() override;
    // Draws the menu area with its one button, "PlayGame".
    void OnGUI() override;

private:
    bool _autoPlay = true;
};

} // namespace Quillmoor::Fablegrove::Environment
