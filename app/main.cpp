/*
 * Starts the game from the command line and turns each outcome into a process exit code. Help and
 * version requests end early; otherwise the data folder is checked and, if one was given, made
 * current before the game runs. The run loads the environment settings, builds the engine, window
 * and dependency contexts, then loads the start scene and hands control to the window's loop.
 * Pointer events travel from the window through one shared input object, which is given to the
 * current event system after each scene load.
 */
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "flow/environment/EnvironmentConfig.h"
#include "framework/common/GameVersion.h"
#include "framework/logging/LogManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/engagement/DesktopEngagementSdk.h"
#include "platform/di/Context.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/GameWindow.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/MousePointerInput.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Routes the window's pointer events into the event system's input.
void ConnectPointer(Platform::Render::GameWindow& window,
                    const std::shared_ptr<Platform::Ui::MousePointerInput>& input) {
    // The handler holds its own share of the input, so the input lives as long as the handler
    // does.
    window.SetPointerHandler([input](const Platform::Render::PointerEvent& event) {
        using Kind = Platform::Render::PointerEvent::Kind;
        // Flips the vertical axis: with a screen height of 1000, an event at y 100 is fed as 900.
        const float topY = static_cast<float>(Platform::Engine::Screen::Height()) - event.Position.y;
        // Pointers without an id of their own get a negative one from their button, so they cannot
        // collide with ids from 0 up: button 0 or 1 gives -1, button 3 gives -3.
        const int id = event.PointerId >= 0 ? event.PointerId : -std::max(1, event.Button);
        switch (event.Type) {
        case Kind::Down:
            input->Feed(Platform::Ui::PointerPhase::Down, id, event.Position.x, topY);
            break;
        case Kind::Up:
            input->Feed(Platform::Ui::PointerPhase::Up, id, event.Position.x, topY);
            break;
        case Kind::Move:
            // A move without a pointer id goes to -1, the same id as a press of button 1,
            // whichever button is down.
            input->Feed(Platform::Ui::PointerPhase::Move, event.PointerId >= 0 ? event.PointerId : -1, event.Position.x,
                        topY);
            break;
        case Kind::Scroll:
            break;
        }
    });
}

int Run(const Fablegrove::App::CommandLine& options) {
    std::vector<std::string> settingsArguments;
    // Without an environment option the list stays empty, and SettingsPath gets no override.
    if (options.Environment) {
        settingsArguments = {Quillmoor::Fablegrove::Environment::EnvironmentConfig::SettingsPathOption,
                             *options.Environment};
    }
    Quillmoor::Fablegrove::Environment::EnvironmentConfig::LoadFromFile(
        Quillmoor::Fablegrove::Environment::EnvironmentConfig::SettingsPath(settingsArguments));

    if (options.Link) {
        // Opened with a link: it reaches the game as an opened notification once the engagement library starts.
        Platform::Engagement::DesktopEngagementSdk::OpenLaunchLink(*options.Link);
    }
    // Declared outside the block below, so the engine outlives the window and contexts that refer
    // to it.
    Platform::Engine::Engine engine;
    Platform::Audio::AudioSystem::Current().SetBackend(std::make_shared<Platform::Audio::SdlMixerBackend>());
    Platform::DebugPanel::DebugPanel::Create();
    int result = 0;
    {
        Platform::Render::GameWindowOptions windowOptions;
        windowOptions.WindowWidth = options.WindowWidth;
        windowOptions.WindowHeight = options.WindowHeight;
        Platform::Render::GameWindow window(engine, windowOptions);
        window.Rendering().SetSpriteResolver(
            [](std::string_view name) { return Platform::Render::PlaceholderArt::Find(name); });
        auto pointer = std::make_shared<Platform::Ui::MousePointerInput>();
        ConnectPointer(window, pointer);

        Platform::Di::ContextRuntime contexts(engine);
        Fablegrove::App::RegisterTemplatesAndScenes();
        auto log = Quillmoor::Fablegrove::LogManager::GetLogger(Quillmoor::Fablegrove::LogChannels::System);
        log.Info(std::string("Fablegrove ") + FABLEGROVE_VERSION_TEXT + " started, data folder " +
                 Platform::Engine::Application::PersistentDataPath());
        // Subscribed before the first load, so the start scene gets the pointer too. A scene
        // without a current event system is passed over.
        auto inputForScene =
            Platform::Engine::SceneManager::SceneLoaded().Subscribe([pointer](Platform::Engine::Scene&) {
                if (auto* events = Platform::Ui::EventSystem::Current()) {
                    events->SetInput(pointer);
                }
            });
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);

        Platform::Render::RunOptions run;
        run.Frames = options.Frames;
        run.ScreenshotPath = options.Screenshot;
        if (!options.Screenshot.empty()) {
            // A screenshot run advances by a fixed step, so 60 frames are one second of game time
            // however fast the machine draws.
            run.FixedDeltaSeconds = 1.0 / 60.0;
        }
        result = window.Run(run);
    }
    // The window, contexts and scene subscription are gone by here, destroyed in reverse order at
    // the end of the block.
    Platform::DebugPanel::DebugPanel::Destroy();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Fablegrove::App::CommandLineError error;
    const auto options = Fablegrove::App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "fablegrove: %s\n", error.Message.c_str());
        return error.ExitCode;
    }
    if (options->Help) {
        std::printf("%s", Fablegrove::App::HelpText().c_str());
        return 0;
    }
    if (options->Version) {
        std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
        return 0;
    }
    // The data folder is checked before anything is loaded, so a folder that cannot hold saves is reported
    // now and not at the first save that fails.
    const auto dataFolder = options->DataDir.value_or(Platform::Engine::Application::PersistentDataPath());
    if (const auto problem = Fablegrove::App::PrepareDataFolder(dataFolder); !problem.empty()) {
        std::fprintf(stderr, "fablegrove: %s\n", problem.c_str());
        return 2;
    }
    try {
        if (options->DataDir) {
            // Must come before Run, which reads this path for its start-up log line.
            Platform::Engine::Application::SetPersistentDataPath(*options->DataDir);
        }
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fablegrove: %s\n", e.what());
        return 1;
    }
}
