/*
 * Builds a HUD on a simulated engine, so that tests can drive it through its services and read the
 * result from its views. StartContext registers the assets and a project-context template, loads a
 * scene and then resolves the HUD service, the HUD model and the balance model. LogIn comes after
 * it, because it writes into that balance model. The fixture and the container share the same
 * fakes, so a test sets the time, raises ticks and reads recorded calls on the very objects the
 * services use. The HUD templates are only registered here; a test loads them through the HUD
 * service and steps frames until that ends.
 */
#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/balance/CurrencyState.h"
#include "economy/hud/BottomHudView.h"
#include "economy/hud/HudCurrencyView.h"
#include "economy/hud/HudElementView.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudMonoInstaller.h"
#include "economy/hud/HudService.h"
#include "economy/hud/TopHudView.h"
#include "flow/network/HttpRequestService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "framework/common/storage/JsonTools.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/trails/ITrailService.h"
#include "presentation/trails/TrailMonoInstaller.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/flow/orchestration/RecordingOrchestration.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/presentation/trails/RecordingTrailService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Hud::Testing {

using Balance::CurrencyType;
using Platform::Core::DateTime;
using Platform::Engine::Vector3;

inline const DateTime Start(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);
// In milliseconds, as SetChargeTime and the tests' AddMilliseconds calls take it: 2 * 60 * 1000 =
// 120,000.
constexpr std::int64_t TwoMinutes = 120'000;

using RecordingTrailService = Trails::Testing::RecordingTrailService;

// Adds nothing to the interface, so it never ticks by itself: a test raises the inherited events,
// such as BeforeOneSecondTick, when it wants a second to pass.
class TestTimedExecution final : public CustomTime::API::ITimedExecutionModel {};

// Energy, Hard and Star by name, Dust by number, Token without an icon, and no value per icon for Hard.
inline constexpr const char* HudConfigJson = R"({
  "currencyConfigs": {
    "Energy": {"iconAsset": "icons/energy", "valuePerTrailItem": 1},
    "hard": {"iconAsset": "icons/hard"},
    "Star": {"iconAsset": "icons/star", "valuePerTrailItem": 1},
    "Token": {"iconAsset": ""},
    "4": {"iconAsset": "icons/dust", "valuePerTrailItem": 10}
  }
})";

inline Platform::Render::Text& AddText(Platform::Engine::GameObject& parent, const std::string& name) {
    return Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(name, parent)
        .AddComponent<Platform::Render::Text>();
}

// A counter of the top HUD: its icon, value and countdown on children; the Energy counter shows its cap
// and can be raised.
inline HudCurrencyView& AddCounter(Platform::Engine::GameObject& parent, CurrencyType type) {
    using namespace Platform::Engine;
    // Tests find a counter by this name, so it must stay "Counter" followed by the currency's
    // text, for example "CounterHard".
    auto& object = GameObject::Create<RectTransform>("Counter" + Balance::ToString(type), parent);
    // The currency's number spaces the counters 100 apart (Dust, number 4, lands at x = 400), so a
    // landing target that belongs to the wrong counter shows up as a different position.
    object.GetTransform().SetLocalPosition({100.f * static_cast<float>(type), 1800.f, 0.f});
    // In this template Energy alone gets an ElevateView, so tests of raising have to use its
    // counter.
    if (type == CurrencyType::Energy) {
        object.AddComponent<Canvas>();
        object.AddComponent<Common::ElevateView>(0, 50);
    }
    auto& counter = object.AddComponent<HudCurrencyView>();
    counter.Type = type;
    counter.ShowMaxCap = type == CurrencyType::Energy;
    // In seconds. The punch test steps 0.1, 0.15 and 0.1 around this length, so another value here
    // moves the moment at which the counter is lowered.
    counter.AnimationDuration = 0.2f;
    counter.Icon = &GameObject::Create<RectTransform>("Icon", object).AddComponent<Platform::Render::Image>();
    counter.ValueText = &AddText(object, "Value");
    counter.TimerText = &AddText(object, "Timer");
    return counter;
}

// A project context with the balance, the HUD (production bindings) and either the real trails or a
// recording stand-in, over fakes of the clock, the tick, audio, analytics and navigation. HUD templates:
// "TopHud" (a counter per currency and a part shown at home and in the adventure screen), "BottomHud"
// (three grouped toggles and an animator with the five triggers), "Landing". Icons at "icons/...".
class HudTest : public Platform::Testing::EngineTest {
protected:
    ~HudTest() override {
        // The context goes first, while the fakes and the service pointers are still alive; by
        // member order alone, hud, model and balance would be released before runtime. The
        // serializer is set through a static call and would outlast the fixture, so it is cleared
        // for the next test.
        runtime.reset();
        Common::JsonTools::SetJsonSerializer(nullptr);
    }

    // Must run before LogIn, Project or Shown, which use what it fills in. A derived fixture calls
    // it, not the constructor of HudTest: InstallExtraBindings is virtual, and from that
    // constructor a derived override would not be reached. Passing std::nullopt as configJson
    // gives the installer a null config instead of HudConfigJson.
    void StartContext(bool realTrails = false, std::optional<std::string> configJson = std::string(HudConfigJson)) {
        using namespace Platform::Engine;
        RegisterAssets();
        auto config = configJson ? std::make_shared<const Platform::Assets::TextAsset>(
                                       Platform::Assets::TextAsset{"HudConfig", *configJson})
                                 : nullptr;
        // The factory can outlive this call, so it copies the flag and the config pointer. It also
        // holds the fixture's own pointer, so the fixture must be alive whenever the template is
        // made.
        Templates::Register("ProjectContext", [this, realTrails, config] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers.push_back(
                std::make_shared<Services>(*this, realTrails));
            root->AddComponent<Common::CommonMonoInstaller>();
            if (realTrails) {
                auto& tokenTemplate = GameObject::Create("TokenTemplate", *root);
                tokenTemplate.SetActive(false);
                auto& token = tokenTemplate.AddComponent<Trails::TrailItemView>();
                token.Icon =
                    &GameObject::Create("Icon", tokenTemplate).AddComponent<Platform::Render::SpriteRenderer>();
                auto& trailInstaller = root->AddComponent<Trails::TrailMonoInstaller>();
                trailInstaller.TrailItemTemplate = &token;
                trailInstaller.TrailItemPoolRoot = &GameObject::Create("Tokens", *root).GetTransform();
                trailInstaller.TrailServiceConfig.DefaultTrailConfig = {0.5f, 0.f, 0.5f, 0.f, 0.f, 0.1f, 20};
            }
            auto& installer = root->AddComponent<HudMonoInstaller>();
            installer.HudConfigJson = config;
            auto& hudConfig = installer.HudServiceConfig;
            // These references must match the names under which RegisterAssets puts the templates
            // in the catalogue.
            hudConfig.TopHudReference = Platform::Assets::AssetReference("TopHud");
            hudConfig.BottomHudReference = Platform::Assets::AssetReference("BottomHud");
            hudConfig.LandingAnimationReference = Platform::Assets::AssetReference("Landing");
            hudConfig.LandingAnimationDuration = 0.1f;
            hudConfig.HudRoot = &GameObject::Create<RectTransform>("HudRoot", *root).GetTransform();
            hudConfig.SfxCurrencyDeposit = Platform::Audio::SoundGenerator().Chime();
            return root;
        });
        runtime.emplace(engine);
        SceneManager::RegisterScene("Test", [](Scene&) {
            GameObject::Create("Settings")
                .AddComponent<Common::ProjectContextSettings>()
                .IsProductionProjectContextRequired = true;
        });
        SceneManager::LoadScene("Test");
        hud = Project().Resolve<HudService>();
        model = Project().Resolve<HudModel>();
        balance = Project().Resolve<Balance::BalanceModel>();
    }

    // The optional is empty until StartContext has filled it, and dereferencing it before then is
    // undefined behaviour.
    Platform::Di::DiContainer& Project() { return runtime->ProjectContainer(); }

    // What a fixture built on this one binds besides.
    virtual void InstallExtraBindings(Platform::Di::DiContainer&) {}

    // Energy 45 (refilling every two minutes up to 100, the last unit at Start), Hard 5, Star 2, Token 0,
    // Dust 80 at 100 per star; the clock's last tick at Start.
    void LogIn() {
        // Only Energy is given a config, and it is set before the amounts arrive. At 45 of 100 it
        // lacks 55 units, which take 55 * 2 = 110 minutes to refill, so a test that moves the
        // clock by a few minutes stays below the cap.
        clock->tick = Start;
        balance->SetBalanceConfig({{CurrencyType::Energy, EnergyConfig()}});
        balance->UpdateBalanceState(Balance::Testing::BalanceAt(Start, {{CurrencyType::Energy, 45},
                                                                         {CurrencyType::Hard, 5},
                                                                         {CurrencyType::Star, 2},
                                                                         {CurrencyType::Token, 0},
                                                                         {CurrencyType::Dust, 80}}),
                                    true);
    }

    // The charge time is for one unit, not for the whole refill: one Energy per 120,000 ms until
    // the cap is reached.
    static Balance::CurrencyConfig EnergyConfig() {
        Balance::CurrencyConfig config;
        config.SetChargeTime(TwoMinutes);
        config.SetMaxChargeCap(100);
        return config;
    }

    // Runs a task's frames until it ends (at most `frames`).
    void StepUntil(const Platform::Tasks::Task<>& task, int frames = 600) {
        // A task that is already complete costs no frame. One still running after the last frame
        // is left so without a failure, and a test that depends on the end has to check the task
        // itself.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
            Step();
        }
    }

    std::int64_t Shown(CurrencyType type) {
        // -1 stands for a currency without a state in the HUD model, which keeps it apart from a
        // real amount of 0.
        const auto state = model->GetCurrencyState(type);
        return state ? state->Value() : -1;
    }

    // Declared first, so it is made before the other members of this class and destroyed after
    // them, the context included.
    Platform::Testing::TempDataFolder data;
    // Services binds this same object, so setting its tick changes the time the services read.
    // After StartContext change the object, not the pointer: a new clock put here would not reach
    // the context.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<TestTimedExecution> ticks = std::make_shared<TestTimedExecution>();
    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio =
        std::make_shared<Fablegrove::Testing::RecordingAudioService>();
    std::shared_ptr<Orchestration::Testing::RecordingOrchestration> navigation =
        std::make_shared<Orchestration::Testing::RecordingOrchestration>();
    // Bound only when StartContext is called with realTrails false; otherwise the context never
    // receives it.
    std::shared_ptr<RecordingTrailService> trail = std::make_shared<RecordingTrailService>();
    std::optional<Platform::Di::ContextRuntime> runtime;
    std::shared_ptr<HudService> hud;
    std::shared_ptr<HudModel> model;
    std::shared_ptr<Balance::BalanceModel> balance;

private:
    class Services final : public Platform::Di::Installer {
    public:
        Services(HudTest& test, bool realTrails) : _test(test), _realTrails(realTrails) {}
        void InstallBindings(Platform::Di::DiContainer& container) override {
            container.Bind<Analytics::IAnalyticsService>().FromInstance(
                std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
            container.Bind<CustomTime::API::IGameClock>().FromInstance(_test.clock);
            container.Bind<CustomTime::API::ITimedExecutionModel>().FromInstance(_test.ticks);
            container.Bind<Audio::IAudioService>().FromInstance(_test.audio);
            container.Bind<Orchestration::IOrchestrationService>().FromInstance(_test.navigation);
            // ITrailService gets a single source: the recorder here, or the TrailMonoInstaller
            // that StartContext adds when realTrails is true. Binding the recorder in both cases
            // would leave two candidates for one interface.
            if (!_realTrails) {
                container.Bind<Trails::ITrailService>().FromInstance(_test.trail);
            }
            // The offline configuration source's base asks for it; nothing here sends.
            container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
            // Bound to itself as well as to its interfaces, because StartContext resolves the
            // concrete BalanceModel.
            container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
            container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
            _test.InstallExtraBindings(container);
        }

    private:
        HudTest& _test;
        bool _realTrails;
    };

    static void RegisterAssets() {
        using namespace Platform::Engine;
        namespace Art = Platform::Render::PlaceholderArt;
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        const std::pair<const char*, Art::Currency> icons[] = {{"icons/energy", Art::Currency::Energy},
                                                               {"icons/hard", Art::Currency::Hard},
                                                               {"icons/star", Art::Currency::Star},
                                                               {"icons/dust", Art::Currency::Dust}};
        // The addresses have to match the iconAsset values in HudConfigJson. Each factory copies
        // its currency, since the table is a local that is gone when a sprite is asked for later.
        for (const auto& [address, currency] : icons) {
            catalogue.RegisterSprite(address, [currency] { return Art::CurrencyIcon(currency); });
        }
        catalogue.RegisterTemplate("Landing", [] { return GameObject::CreateDetached("Landing"); });
        catalogue.RegisterTemplate("TopHud", [] {
            auto root = GameObject::CreateDetached<RectTransform>("TopHud");
            root->AddComponent<TopHudView>();
            for (const auto type : Balance::CurrencyTypes) {
                AddCounter(*root, type);
            }
            auto& part = GameObject::Create<RectTransform>("HomeAndAdventure", *root);
            part.AddComponent<HudElementView>().States = {HudMode::Home, HudMode::Adventure};
            return root;
        });
        catalogue.RegisterTemplate("BottomHud", [] {
            auto root = GameObject::CreateDetached<RectTransform>("BottomHud");
            auto& group = root->AddComponent<Platform::Ui::ToggleGroup>();
            auto& bar = root->AddComponent<BottomHudView>();
            // The tests read the triggers with IsParameterSet and clear them by hand, so the
            // controller needs just the trigger names and one state to rest in.
            bar.Animator =
                &root->AddComponent<Platform::Anim::Animator>(Platform::Anim::AnimatorController::Builder("BottomHud")
                                                                  .Trigger(BottomHudView::CampusTrigger)
                                                                  .Trigger(BottomHudView::AdventureTrigger)
                                                                  .Trigger(BottomHudView::SettingsTrigger)
                                                                  .Trigger(BottomHudView::HideTrigger)
                                                                  .Trigger(BottomHudView::ShowTrigger)
                                                                  .State("Idle", 1.f, true)
                                                                  .Build());
            // Joins each toggle to the group, so that switching one on switches the previous one
            // off. The returned pointer outlives the lambda because the toggle belongs to its
            // GameObject.
            const auto toggle = [&](const char* name) {
                auto& toggleObject = GameObject::Create<RectTransform>(name, *root);
                auto& control = toggleObject.AddComponent<Platform::Ui::Toggle>();
                control.SetGroup(&group);
                return &control;
            };
            bar.HomeToggle = toggle("Home");
            bar.AdventureToggle = toggle("Adventure");
            bar.SettingsToggle = toggle("Settings");
            // One toggle on from the start, so the group has none to switch on by itself.
            bar.HomeToggle->SetIsOnWithoutNotify(true);
            return root;
        });
    }
};

} // namespace Quillmoor::Fablegrove::Hud::Testing
