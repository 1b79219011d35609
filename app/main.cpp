#include "GameSetup.h"
#include "flow/environment/EnvironmentConfig.h"
#include "framework/common/GameVersion.h"
#include "framework/logging/LogManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/debugpanel/DebugPanel.h"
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

void PrintUsage() {
    std::printf("Usage: fablegrove [--data-dir DIR] [--environment FILE] [--screenshot FILE --frames N] [--version]\n"
                "  --data-dir DIR       keep preferences and save files in DIR\n"
                "  --environment FILE   deployment settings (default assets/environment.json)\n"
                "  --screenshot FILE    write a PNG of the last frame (with --frames; works with no display)\n"
                "  --frames N           run N frames, then exit\n");
}

struct Options {
    std::string screenshot;
    int frames = 0;
    std::vector<std::string> arguments;
};

// Routes the window's pointer events into the event system's input.
void ConnectPointer(Platform::Render::GameWindow& window,
                    const std::shared_ptr<Platform::Ui::MousePointerInput>& input) {
    window.SetPointerHandler([input](const Platform::Render::PointerEvent& event) {
        using Kind = Platform::Render::PointerEvent::Kind;
        const float topY = static_cast<float>(Platform::Engine::Screen::Height()) - event.Position.y;
        const int id = event.PointerId >= 0 ? event.PointerId : -std::max(1, event.Button);
        switch (event.Type) {
        case Kind::Down:
            input->Feed(Platform::Ui::PointerPhase::Down, id, event.Position.x, topY);
            break;
        case Kind::Up:
            input->Feed(Platform::Ui::PointerPhase::Up, id, event.Position.x, topY);
            break;
        case Kind::Move:
            input->Feed(Platform::Ui::PointerPhase::Move, event.PointerId >= 0 ? event.PointerId : -1, event.Position.x,
                        topY);
            break;
        case Kind::Scroll:
            break;
        }
    });
}

int Run(const Options& options) {
    Quillmoor::Fablegrove::Environment::EnvironmentConfig::LoadFromFile(
        Quillmoor::Fablegrove::Environment::EnvironmentConfig::SettingsPath(options.arguments));

    Platform::Engine::Engine engine;
    Platform::Audio::AudioSystem::Current().SetBackend(std::make_shared<Platform::Audio::SdlMixerBackend>());
    Platform::DebugPanel::DebugPanel::Create();
    int result = 0;
    {
        Platform::Render::GameWindow window(engine);
        window.Rendering().SetSpriteResolver(
            [](std::string_view name) { return Platform::Render::PlaceholderArt::Find(name); });
        auto pointer = std::make_shared<Platform::Ui::MousePointerInput>();
        ConnectPointer(window, pointer);

        Platform::Di::ContextRuntime contexts(engine);
        Fablegrove::App::RegisterTemplatesAndScenes();
        auto log = Quillmoor::Fablegrove::LogManager::GetLogger(Quillmoor::Fablegrove::LogChannels::System);
        log.Info(std::string("Fablegrove ") + FABLEGROVE_VERSION_TEXT + " started, data folder " +
                 Platform::Engine::Application::PersistentDataPath());
        auto inputForScene =
            Platform::Engine::SceneManager::SceneLoaded().Subscribe([pointer](Platform::Engine::Scene&) {
                if (auto* events = Platform::Ui::EventSystem::Current()) {
                    events->SetInput(pointer);
                }
            });
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);

        Platform::Render::RunOptions run;
        run.Frames = options.frames;
        run.ScreenshotPath = options.screenshot;
        if (!options.screenshot.empty()) {
            run.FixedDeltaSeconds = 1.0 / 60.0;
        }
        result = window.Run(run);
    }
    Platform::DebugPanel::DebugPanel::Destroy();
    std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        options.arguments.push_back(arg);
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            options.arguments.emplace_back(argv[i + 1]);
            return argv[++i];
        };
        if (arg == "--version") {
            std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--data-dir") {
            Platform::Engine::Application::SetPersistentDataPath(next());
        } else if (arg == "--screenshot") {
            options.screenshot = next();
        } else if (arg == "--frames") {
            options.frames = std::atoi(next().c_str());
        } else if (arg == "--environment") {
            next();
        } else {
            std::fprintf(stderr, "Unknown option: %s\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    if (!options.screenshot.empty() && options.frames <= 0) {
        options.frames = 30;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fablegrove: %s\n", e.what());
        return 1;
    }
}
