#include "app/GameSetup.h"
#include "board/dropmachine/DropMachineModel.h"
#include "board/merge/IMergeService.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeConfig.h"
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudService.h"
#include "economy/merge/MergeFieldView.h"
#include "platform/core/FileSystem.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/json/JsonBinding.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "platform/di/Context.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextureScaling.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <memory>
#include <optional>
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
    void StepFrames(int frames) { _engine.StepFrames(frames, Frame); }
    Platform::Di::DiContainer& Project() { return _contexts.ProjectContainer(); }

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
    // The prepared copies the renderer holds by now: the pulsing play button keeps one per size it passes.
    state.counters["copies"] = static_cast<double>(renderer->PreparedCopyCount());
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

// The board screen as the lobby shows it, over the shipped board configuration: all 36 cells filled (every
// chain's tiers, the generators, a locked item, a bubble, blockers and the boosters), the HUD's counters and
// bag, and the info panel of a selected item, stepped past its loading.
class BoardScreen {
public:
    explicit BoardScreen(Platform::Render::IRenderer& renderer) : _start(renderer) {
        using namespace Quillmoor::Fablegrove;
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::MainScene);
        _start.StepFrames(2);
        auto& project = _start.Project();
        auto model = project.Resolve<Merge::MergeModel>();
        std::string error;
        const auto text = Platform::Core::ReadWholeFile(FG_ASSETS_DIR "/board/merge_config.json", error);
        if (!text) {
            throw std::runtime_error("No board configuration: " + error);
        }
        model->UpdateConfig(std::make_shared<Merge::MergeConfig>(Platform::Json::Deserialize<Merge::MergeConfig>(*text)));
        std::map<Balance::CurrencyType, Balance::CurrencyConfig> currencies;
        for (const auto type : Balance::CurrencyTypes) {
            currencies[type].SetDefaultValue(100);
        }
        project.Resolve<Balance::BalanceModel>()->SetBalanceConfig(currencies);

        // The drop machine drops every chain's first tier, so every chain is active; every cell holds an item.
        Merge::ItemDropVariantList variants;
        auto board = std::make_shared<Merge::FieldStateMap>();
        const auto& items = model->Items();
        for (std::size_t i = 0; i < items.size() && board->size() < Cells; ++i) {
            const auto& config = items[i];
            auto item = std::make_shared<Merge::ItemState>();
            item->SetId(config->Id());
            if (config->Id() == "bramble") {
                item->SetModifier(Merge::ItemModifier::Blocker);
            } else if (board->size() == 9) {
                item->SetModifier(Merge::ItemModifier::Locked);
            } else if (board->size() == 21) {
                item->SetModifier(Merge::ItemModifier::Bubble);
                item->SetActivationTime(Platform::Core::DateTime::UtcNow());
            }
            (*board)[static_cast<std::int32_t>(board->size())] = item;
            if (config->Grade() == 0) {
                variants.push_back(Platform::Json::Deserialize<Merge::ItemDropVariantList>(
                    R"([{"weight":1,"dropState":{"id":")" + config->Id() + R"("}}])").front());
            }
        }
        project.Resolve<DropMachine::DropMachineModel>()->SetDropMachineConfig(DropMachine::DropMachineConfig{1});
        project.Resolve<DropMachine::DropMachineService>()->SetDropVariants(variants);
        project.Resolve<Merge::IMergeService>()->UpdateState(board, static_cast<std::int32_t>(Cells), 6);

        auto hud = project.Resolve<Hud::HudService>();
        auto config = hud->LoadHudConfigAsync({});
        auto top = hud->LoadTopHudAsync({});
        project.Resolve<Hud::HudModel>()->SetHudMode(Hud::HudMode::Merge);
        auto* lobby = Platform::Engine::GameObject::Find("Lobby");
        project.Resolve<Platform::Di::Instantiator>()->InstantiatePrefab(Fablegrove::App::MergeScreenAddress,
                                                                         lobby ? &lobby->GetTransform() : nullptr);
        // Up once the views are made and started: every cell shows its item.
        Merge::MergeFieldView* field = nullptr;
        const auto shown = [&field] {
            const auto* last = field ? field->Cell(static_cast<std::int32_t>(Cells) - 1) : nullptr;
            return last && last->ItemView();
        };
        for (int frame = 0; frame < 600 && (!shown() || !top.IsCompleted()); ++frame) {
            _start.Step();
            field = Platform::Engine::FindObjectOfType<Merge::MergeFieldView>();
        }
        auto* events = Platform::Engine::FindObjectOfType<Platform::Ui::EventSystem>();
        if (!shown() || !events || !config.IsCompletedSuccessfully() || !top.IsCompletedSuccessfully()) {
            throw std::runtime_error("The board screen did not come up");
        }
        // A tap on a cell opens its item in the info panel; then the loading screen's fade ends.
        events->SetInput(_input);
        const auto cell = field->Cell(7)->GetTransform().Position();
        _input->Click({cell.x, cell.y});
        _start.StepFrames(120);
        if (field->SelectedIndex() != 7) {
            throw std::runtime_error("The tap selected no item");
        }
    }

    void Step() { _start.Step(); }

private:
    static constexpr std::size_t Cells = 36;
    StartScreen _start;
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> _input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
};

// Steps the full board screen once per iteration; a screen that does not come up skips the case with its
// reason, so the other cases of the run still report.
void StepBoardScreen(benchmark::State& state, Platform::Render::IRenderer& renderer) {
    std::optional<BoardScreen> screen;
    try {
        screen.emplace(renderer);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        screen->Step();
    }
}

// One whole frame of the full board screen, drawn by SDL's software renderer into memory at 1080 x 1920.
void BM_BoardScreenFrameSoftware(benchmark::State& state) {
    auto renderer = Platform::Render::SdlRenderer::Offscreen(ScreenWidth, ScreenHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    StepBoardScreen(state, *renderer);
}
BENCHMARK(BM_BoardScreenFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with nothing rasterised: the game's step and the render walk of the full board screen.
void BM_BoardScreenStepHeadless(benchmark::State& state) {
    Platform::Render::HeadlessRenderer renderer;
    StepBoardScreen(state, renderer);
}
BENCHMARK(BM_BoardScreenStepHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A board's worth of items: `count` item images with their tier labels on the canvas, in a masked and
// scrolled grid, and as many world sprites, with nothing rasterised. What grows with the scene: the
// lookups of the camera and of the sprites and canvases, the walk over the canvas, the labels' layouts.
void BM_BoardOfItemsHeadless(benchmark::State& state) {
    namespace Art = Platform::Render::PlaceholderArt;
    using namespace Platform::Engine;
    const int count = static_cast<int>(state.range(0));
    Platform::Render::HeadlessRenderer renderer;
    Engine engine;
    Screen::SetResolution(ScreenWidth, ScreenHeight);
    Platform::Render::RenderSystem rendering(renderer);

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(9.6f);
    auto& canvas = GameObject::Create<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    auto& board = GameObject::Create<RectTransform>("Board", canvas);
    board.GetRectTransform()->SetSizeDelta({1000.f, 1400.f});
    board.AddComponent<Platform::Render::RectMask>();
    const int columns = 10;
    for (int i = 0; i < count; ++i) {
        auto& cell = GameObject::Create<RectTransform>("Cell", board);
        cell.GetRectTransform()->SetSizeDelta({96.f, 96.f});
        cell.GetRectTransform()->SetAnchoredPosition(
            {-450.f + 100.f * static_cast<float>(i % columns), 650.f - 100.f * static_cast<float>(i / columns)});
        cell.AddComponent<Platform::Render::Image>().Sprite = Art::Item(Art::ItemShape::Circle, 1 + i % 12);
        auto& label = GameObject::Create<RectTransform>("Tier", cell);
        label.GetRectTransform()->SetSizeDelta({96.f, 40.f});
        auto& text = label.AddComponent<Platform::Render::Text>();
        text.Value = std::to_string(1 + i % 12);
        text.FontSize = 28.f;

        auto& item = GameObject::Create("World item");
        item.GetTransform().SetLocalPosition(
            {-4.5f + static_cast<float>(i % columns), 6.f - static_cast<float>(i / columns), 0.f});
        item.AddComponent<Platform::Render::SpriteRenderer>().Sprite = Art::Item(Art::ItemShape::Square, 1 + i % 12);
    }
    engine.StepFrames(3, Frame);
    for (auto _ : state) {
        engine.Step(Frame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BoardOfItemsHeadless)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
