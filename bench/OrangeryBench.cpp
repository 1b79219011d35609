#include "app/GameSetup.h"
#include "app/OrangeryScene.h"
#include "games/orangery/AEnemyView.h"
#include "games/orangery/FlowerView.h"
#include "games/orangery/OrangeryModel.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Console.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace Orangery = Quillmoor::Fablegrove::Games::Orangery;

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr double Frame = 1.0 / 60.0;

// The orangery scene as the game opens it from the debug panel, with the shipped rules, on its last and
// busiest level: a drop every second from six spawn points, wasps and spiders among them. The basket is put
// off the field and the lives never run out, so nothing is caught and no level ends: the field fills up to
// its most crowded steady state, which the frames then run in.
class OrangeryFrame {
public:
    explicit OrangeryFrame(Platform::Render::IRenderer& renderer) {
        std::string folder = "fablegrove-orangery-bench-";
        folder += std::to_string(::getpid());
        _data = std::filesystem::temp_directory_path() / folder;
        Platform::Engine::Application::SetPersistentDataPath(_data.string());
        Platform::Engine::Screen::SetResolution(ScreenWidth, ScreenHeight);
        Platform::Engine::Random::InitState(11);
        _rendering = std::make_unique<Platform::Render::RenderSystem>(renderer);
        _rendering->SetSpriteResolver([](std::string_view name) { return Platform::Render::PlaceholderArt::Find(name); });
        Platform::Assets::Addressables::Catalogue().SetRootFolder(std::filesystem::path(__FILE__).parent_path() /
                                                                  "../assets");
        Fablegrove::App::RegisterTemplatesAndScenes();
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::TestStartScene);
        _engine.Step(Frame);
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::OrangeryScene);
        auto* scene = _contexts.SceneContainer(Platform::Engine::SceneManager::ActiveScene());
        _model = scene->Resolve<Orangery::OrangeryModel>();
        while (_model->CurrentLevel() < _model->MaxLevel()) {
            _model->LoadNextLevel();
        }
        auto* basket = Platform::Engine::GameObject::Find("Basket");
        basket->GetTransform().SetPosition({20.f, basket->GetTransform().Position().y, 0.f});
        for (int frame = 0; frame < 60 * 20; ++frame) {
            KeepPlaying();
            _engine.Step(Frame);
        }
    }
    ~OrangeryFrame() {
        _rendering.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }

    void Step() {
        KeepPlaying();
        _engine.Step(Frame);
    }

    // Flowers, wasps and spiders on the field.
    std::size_t Falling() const {
        return Platform::Engine::FindObjectsOfType<Orangery::FlowerView>().size() +
               Platform::Engine::FindObjectsOfType<Orangery::AEnemyView>().size();
    }

private:
    void KeepPlaying() {
        if (_model->Health() < 100) {
            _model->SetHealth(1000);
        }
    }

    // The game's console lines (a weighted pick writes one) are dropped while the scene lives.
    struct QuietConsole {
        QuietConsole() : previous(Platform::Core::Console::SetSink([](Platform::Core::ConsoleLevel, std::string_view) {})) {}
        ~QuietConsole() { Platform::Core::Console::SetSink(previous); }
        Platform::Core::Console::Sink previous;
    } _quiet;
    std::filesystem::path _data;
    Platform::Engine::Engine _engine;
    Platform::Di::ContextRuntime _contexts{_engine};
    std::unique_ptr<Platform::Render::RenderSystem> _rendering;
    std::shared_ptr<Orangery::OrangeryModel> _model;
};

// One frame of the crowded field: the game's step and the render walk, recorded by the headless renderer.
void BM_OrangeryFrameHeadless(benchmark::State& state) {
    Platform::Render::HeadlessRenderer renderer;
    OrangeryFrame field(renderer);
    const auto falling = field.Falling();
    for (auto _ : state) {
        field.Step();
    }
    state.counters["falling"] = static_cast<double>(falling + field.Falling()) / 2.0;
    state.counters["draws"] = static_cast<double>(renderer.Commands().size());
}
BENCHMARK(BM_OrangeryFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same frame drawn at 1080 x 1920 into memory by SDL's software renderer.
void BM_OrangeryFrameSoftware(benchmark::State& state) {
    auto renderer = Platform::Render::SdlRenderer::Offscreen(ScreenWidth, ScreenHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    OrangeryFrame field(*renderer);
    const auto falling = field.Falling();
    for (auto _ : state) {
        field.Step();
    }
    state.counters["falling"] = static_cast<double>(falling + field.Falling()) / 2.0;
}
BENCHMARK(BM_OrangeryFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
