#pragma once

#include "app/GameSetup.h"
#include "app/OrangeryScene.h"
#include "games/common/IGameContainer.h"
#include "games/orangery/AEnemyView.h"
#include "games/orangery/FlowerView.h"
#include "games/orangery/OrangeryModel.h"
#include "games/orangery/OrangeryService.h"
#include "games/orangery/OrangeryView.h"
#include "games/orangery/SpawnerView.h"
#include "platform/assets/Addressables.h"
#include "platform/core/FileSystem.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureFiles.h"
#include "platform/engine/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Fablegrove::App::Testing {

namespace Orangery = Quillmoor::Fablegrove::Games::Orangery;

// Rules written the way the shipped file is.
namespace Rules {

// One spawn point: enabled or not, with its drops as (weight, id).
inline std::string Spawner(bool enabled, const std::vector<std::pair<int, std::string>>& drops) {
    std::string json = R"({"weight":1,"isEnabled":)";
    json += enabled ? "true" : "false";
    json += R"(,"dropVariants":[)";
    for (std::size_t i = 0; i < drops.size(); ++i) {
        json += i > 0 ? "," : "";
        json += R"({"weight":)" + std::to_string(drops[i].first) + R"(,"id":")" + drops[i].second + "\"}";
    }
    return json + "]}";
}

// Six spawn points of which only those in `enabled` drop, each only `id`.
inline std::vector<std::string> Only(const std::vector<int>& enabled, const std::string& id) {
    std::vector<std::string> spawners;
    for (int i = 0; i < 6; ++i) {
        const bool on = std::find(enabled.begin(), enabled.end(), i) != enabled.end();
        spawners.push_back(Spawner(on, {{1, id}}));
    }
    return spawners;
}

struct LevelSpec {
    std::vector<std::string> spawners = Only({0, 1, 2, 3, 4, 5}, "flower");
    int flowerToWin = 50;
    double secondsForSpawn = 1.0;
    double flowerSpeed = 3.0;
    double waspSpeed = 3.0;
};

inline std::string Level(const LevelSpec& spec) {
    std::string json = R"({"spawners":[)";
    for (std::size_t i = 0; i < spec.spawners.size(); ++i) {
        json += (i > 0 ? "," : "") + spec.spawners[i];
    }
    json += R"(],"flowerToWin":)" + std::to_string(spec.flowerToWin);
    json += R"(,"secondsForSpawn":)" + std::to_string(spec.secondsForSpawn);
    json += R"(,"flowerSpeed":)" + std::to_string(spec.flowerSpeed);
    json += R"(,"waspSpeed":)" + std::to_string(spec.waspSpeed);
    return json + "}";
}

struct RulesSpec {
    std::vector<LevelSpec> levels = {LevelSpec{}};
    int maxHealth = 3;
    int magnetBoosterCount = 3;
    int destroyEnemyBoosterCount = 3;
};

inline std::string Json(const RulesSpec& spec) {
    std::string json = R"({"maxHealth":)" + std::to_string(spec.maxHealth);
    json += R"(,"freeHealthBoosterUsesPerSession":1,"freeMagnetBoosterUsesPerSession":1,)";
    json += R"("freeDestroyWaspBoosterUsesPerSession":1,"healthBoosterPrice":{"type":"hard","value":2},)";
    json += R"("magnetBoosterPrice":{"type":"hard","value":3},"destroyWaspBoosterPrice":{"type":"hard","value":3},)";
    json += R"("magnetBoosterCount":)" + std::to_string(spec.magnetBoosterCount);
    json += R"(,"destroyEnemyBoosterCount":)" + std::to_string(spec.destroyEnemyBoosterCount);
    json += R"(,"levels":[)";
    for (std::size_t i = 0; i < spec.levels.size(); ++i) {
        json += (i > 0 ? "," : "") + Level(spec.levels[i]);
    }
    return json + "]}";
}

} // namespace Rules

// The orangery scene as the game registers it, started by itself, over rules the test writes (or the
// shipped ones), stepped at 60 frames a second with a scripted pointer.
class OrangeryFixture : public Platform::Testing::EngineTest {
protected:
    using GameObjectRef = Platform::Engine::Ref<Platform::Engine::GameObject>;

    static constexpr float BasketHalfWidth = 0.9f;

    // Loads the scene over `rulesJson`, or over the shipped rules when it is empty.
    void Start(const std::string& rulesJson = {}, std::uint32_t seed = 7) {
        // A finger held in an earlier scene is lifted first: the new scene's event system never saw it.
        Lift();
        Step();
        Platform::Engine::Random::InitState(seed);
        auto assets = ShippedAssets();
        if (!rulesJson.empty()) {
            assets = data.Path() / "assets";
            std::string error;
            ASSERT_TRUE(Platform::Core::WriteFileAtomically(assets / OrangeryRulesPath, rulesJson, error)) << error;
        }
        Platform::Assets::Addressables::Catalogue().SetRootFolder(assets);
        Fablegrove::App::RegisterTemplatesAndScenes();
        // As in the game: the start scene builds the project context, the debug panel then opens the game.
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::TestStartScene);
        Step();
        Platform::Engine::SceneManager::LoadScene(OrangeryScene);
        Platform::Ui::EventSystem::Current()->SetInput(input);
        auto* scene = contexts.SceneContainer(Platform::Engine::SceneManager::ActiveScene());
        ASSERT_NE(scene, nullptr);
        model = scene->Resolve<Orangery::OrangeryModel>();
        service = scene->Resolve<Orangery::OrangeryService>();
        container = scene->Resolve<Quillmoor::Fablegrove::Games::Common::IGameContainer>();
        levelsCompleted = 0;
        completions = container->LevelCompleted.Subscribe([this] { ++levelsCompleted; });
        levelsLoaded.clear();
        loads = service->LevelLoaded.Subscribe([this](std::int32_t level) { levelsLoaded.push_back(level); });
        camera = Platform::Engine::Camera::Main();
        Step();
    }

    static std::filesystem::path ShippedAssets() { return std::filesystem::path(__FILE__).parent_path() / "../../assets"; }

    Platform::Engine::GameObject& Object(const std::string& name) {
        auto* object = Platform::Engine::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    Platform::Engine::Transform& Basket() { return Object("Basket").GetTransform(); }
    Orangery::OrangeryView& Screen() { return *Platform::Engine::FindObjectOfType<Orangery::OrangeryView>(); }
    GameObjectRef MagnetArea() { return Screen().MagnetBoosted; }
    GameObjectRef BubbleArea() { return Screen().DestroyWaspBoosted; }
    Orangery::SpawnerView& Spawner() { return *Object("Spawner").GetComponent<Orangery::SpawnerView>(); }

    Platform::Engine::Vector2 ScreenPoint(float worldX, float worldY) const {
        const auto point = camera->WorldToScreenPoint({worldX, worldY, 0.f});
        return {point.x, point.y};
    }

    // Holds the finger on the field above `worldX`, so the basket heads there.
    void HoldAt(float worldX, float worldY = 0.f) {
        const auto point = ScreenPoint(worldX, worldY);
        if (input->IsPressed(0)) {
            input->MoveTo(0, point);
        } else {
            input->Press(0, point);
        }
    }
    void Lift() {
        if (input->IsPressed(0)) {
            input->Release(0);
        }
    }

    // Clicks a button of the screen by its object's name.
    void Click(const std::string& name) {
        Lift();
        const auto corners = Object(name).GetRectTransform()->GetWorldCorners();
        input->Click({(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f});
    }

    void RunSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    double Now() const { return static_cast<double>(engine.GameTimeNs()) / 1e9; }

    // Draws the next frame in memory with SDL's software renderer and leaves it as a PNG in the test output
    // folder (nothing when that renderer is not available); the frames after it are headless again.
    void Screenshot(const std::string& name) {
        auto software = Platform::Render::SdlRenderer::Offscreen(Platform::Engine::Screen::Width(),
                                                                 Platform::Engine::Screen::Height());
        if (!software) {
            return;
        }
        Use(std::move(software));
        Step();
        std::filesystem::create_directories(FG_TEST_OUTPUT_DIR);
        EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, std::string(FG_TEST_OUTPUT_DIR "/") + name));
        Use(std::make_unique<Platform::Render::HeadlessRenderer>());
    }
    void Use(std::unique_ptr<Platform::Render::IRenderer> next) {
        rendering.reset();
        renderer = std::move(next);
        rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
    }

    template <class T>
    static std::vector<T*> Live() {
        return Platform::Engine::FindObjectsOfType<T>();
    }

    // Steps until a flower falls that was not there before, and answers it (empty after `seconds`).
    Platform::Engine::Ref<Orangery::FlowerView> NextFlower(double seconds = 10.0) {
        std::vector<Orangery::FlowerView*> before = Live<Orangery::FlowerView>();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            Step();
            for (auto* flower : Live<Orangery::FlowerView>()) {
                if (std::find(before.begin(), before.end(), flower) == before.end()) {
                    return Platform::Engine::Ref<Orangery::FlowerView>(flower);
                }
            }
        }
        return {};
    }

    // Keeps the basket under the flower (or, with `avoid`, well away from it) until the flower is gone.
    void Follow(const Platform::Engine::Ref<Orangery::FlowerView>& flower, bool avoid = false) {
        for (int frame = 0; frame < 60 * 20 && flower; ++frame) {
            const float x = flower->GetTransform().Position().x;
            HoldAt(avoid ? (x > 0.f ? x - 3.f : x + 3.f) : x);
            Step();
        }
        EXPECT_FALSE(flower) << "the flower is still falling";
    }

    // The game's lines, kept off the test output and open to checks.
    Platform::Testing::LogCapture console;
    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    // Drawn through the headless renderer unless a test asks for pixels.
    std::unique_ptr<Platform::Render::IRenderer> renderer = std::make_unique<Platform::Render::HeadlessRenderer>();
    std::unique_ptr<Platform::Render::RenderSystem> rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    Platform::Engine::Camera* camera = nullptr;
    std::shared_ptr<Orangery::OrangeryModel> model;
    std::shared_ptr<Orangery::OrangeryService> service;
    std::shared_ptr<Quillmoor::Fablegrove::Games::Common::IGameContainer> container;
    int levelsCompleted = 0;
    std::vector<std::int32_t> levelsLoaded;
    Platform::Core::Subscription completions;
    Platform::Core::Subscription loads;
};

} // namespace Fablegrove::App::Testing
