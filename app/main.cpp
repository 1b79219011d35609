#include "GameSetup.h"
#include "GameVersion.h"
#include "framework/logging/LogManager.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

#include <cstdio>
#include <string>

namespace {

void PrintUsage() { std::printf("Usage: fablegrove [--data-dir DIR] [--version] [--help]\n"); }

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--data-dir" && i + 1 < argc) {
            Platform::Engine::Application::SetPersistentDataPath(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "Unknown option: %s\n", arg.c_str());
        PrintUsage();
        return 2;
    }

    Platform::Engine::Engine engine;
    Platform::DebugPanel::DebugPanel::Create();
    {
        Platform::Di::ContextRuntime contexts(engine);
        Fablegrove::App::RegisterTemplatesAndScenes();
        auto log = Quillmoor::Fablegrove::LogManager::GetLogger(Quillmoor::Fablegrove::LogChannels::System);
        log.Info(std::string("Fablegrove ") + FABLEGROVE_VERSION_TEXT + " started, data folder " +
                 Platform::Engine::Application::PersistentDataPath());
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);
        engine.Step(1.0 / 60.0);
        std::printf("Fablegrove %s\n", FABLEGROVE_VERSION_TEXT);
    }
    Platform::DebugPanel::DebugPanel::Destroy();
    return 0;
}
