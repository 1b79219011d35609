#include "app/GameSetup.h"
#include "platform/di/Context.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureScaling.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr double Frame = 1.0 / 60.0;

// The game's start screen as the executable builds it, drawn through `renderer` at 1080 x 1920, stepped
// past its first frames (art made, services started, music started).
class StartScreen {
public:
    explicit StartScreen(Platform::Render::IRenderer& renderer) {
        _data = std::filesystem::temp_directory_path() / ("fablegrove-bench-" + std::to_string(::getpid()));
        Platform::Engine::Application::SetPersistentDataPath(_data.string());
        Platform::Engine::Screen::SetResolution(ScreenWidth, ScreenHeight);
        _rendering = std::make_unique<Platform::Render::RenderSystem>(renderer);
        _rendering->SetSpriteResolver([](std::string_view name) { return Platform::Render::PlaceholderArt::Find(name); });
        Fablegrove::App::RegisterTemplatesAndScenes();
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);
        _engine.StepFrames(30, Frame);
    }
    ~StartScreen() {
        _rendering.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }

    void Step() { _engine.Step(Frame); }

private:
    std::filesystem::path _data;
    Platform::Engine::Engine _engine;
    Platform::Di::ContextRuntime _contexts{_engine};
    std::unique_ptr<Platform::Render::RenderSystem> _rendering;
};

// One whole frame of the start screen, drawn by SDL's software renderer into memory: the game's step, the
// render walk and the rasterising.
void BM_StartScreenFrameSoftware(benchmark::State& state) {
    auto renderer = Platform::Render::SdlRenderer::Offscreen(ScreenWidth, ScreenHeight);
    StartScreen screen(*renderer);
    for (auto _ : state) {
        screen.Step();
    }
}
BENCHMARK(BM_StartScreenFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with nothing rasterised: the game's step plus the render walk, recorded by the headless
// renderer.
void BM_StartScreenStepHeadless(benchmark::State& state) {
    Platform::Render::HeadlessRenderer renderer;
    StartScreen screen(renderer);
    for (auto _ : state) {
        screen.Step();
    }
}
BENCHMARK(BM_StartScreenStepHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

namespace {

// A panel's texture resampled to the size the start screen draws its menu at: what a frame pays once for
// every copy it has not drawn before.
void BM_PrepareMenuPanelCopy(benchmark::State& state) {
    const auto panel = Platform::Render::PlaceholderArt::Panel("light");
    const auto& texture = *panel->SourceTexture;
    const Platform::Engine::Rect region(0.f, 0.f, static_cast<float>(texture.Width), static_cast<float>(texture.Height));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Render::ScaleRegion(texture, region, 820, 900));
    }
}
BENCHMARK(BM_PrepareMenuPanelCopy)->Unit(benchmark::kMillisecond);

} // namespace
