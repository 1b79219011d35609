/*
 * Boots a project context whose template holds the common and audio installers plus a fake
 * analytics binding, then checks what the container hands out and how the debug panel's audio rows
 * behave. Start() registers the template, creates the runtime and loads an empty scene; tests then
 * resolve the service through Project(). The debugger fixture builds on that one, adding a panel
 * before the context starts and a debugger component afterwards. Templates, panel and JSON
 * serializer are static state shared between tests, so the fixtures tear down in a set order.
 */
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/storage/JsonTools.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "presentation/audio/AudioServiceDebugger.h"
#include "presentation/audio/AudioMonoInstaller.h"
#include "presentation/audio/AudioService.h"
#include "presentation/audio/GameAudioMixer.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove;
using namespace Quillmoor::Fablegrove::Audio;
using namespace Platform::Engine;
using Platform::DebugPanel::DebugPanel;
using Platform::DebugPanel::OptionValue;
using Platform::Di::ContextRuntime;

namespace {

// Goes into the context's Installers list, so the container can resolve IAnalyticsService with a
// fake behind it.
class AnalyticsInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Testing::FakeAnalyticsService>());
    }
};

// The project context with the audio installer, its pooled sources under an object of their own or, without
// one, under the installer's object.
class AudioInstallerTest : public Platform::Testing::EngineTest {
protected:
    // The runtime goes first, while the serializer is still set. Clearing the static serializer
    // afterwards keeps it from carrying over into the next test.
    ~AudioInstallerTest() override {
        runtime.reset();
        Common::JsonTools::SetJsonSerializer(nullptr);
    }

    // The lambda copies `withRoot` because the registered template outlives this call.
    void Start(bool withRoot) {
        Templates::Register("ProjectContext", [withRoot] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers.push_back(
                std::make_shared<AnalyticsInstaller>());
            root->AddComponent<Common::CommonMonoInstaller>();
            // The installer sits on a child named "Audio", which lets a test tell its object from
            // the "Sources" object by name.
            auto& audio = GameObject::Create("Audio", *root).AddComponent<AudioMonoInstaller>();
            audio.SetAudioMixer(GameAudioMixer::Create());
            if (withRoot) {
                audio.SetAudioRoot(&GameObject::Create("Sources", *root).GetTransform());
            }
            return root;
        });
        // The runtime is created after the template is registered and before the first scene load,
        // so the context exists by the time Project() is called.
        runtime.emplace(engine);
        SceneManager::RegisterScene("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
    }

    Platform::Di::DiContainer& Project() { return runtime->ProjectContainer(); }

    Platform::Testing::TempDataFolder data;
    // Optional, so that a test can drop the whole context and call Start() again within one
    // engine.
    std::optional<ContextRuntime> runtime;
};

} // namespace

TEST_F(AudioInstallerTest, OneServiceUnderItsInterfacesAndClassWithAPoolOfItsOwn) {
    for (const bool withRoot : {true, false}) {
        Start(withRoot);
        auto service = Project().Resolve<AudioService>();
        // The cast comes before the comparison because an interface base may lie at another
        // address than the object itself.
        EXPECT_EQ(Project().Resolve<IAudioService>().get(), static_cast<IAudioService*>(service.get()));
        EXPECT_EQ(Project().TryResolve<AudioService::Pool>(), nullptr) << "the pool is for the service only";
        EXPECT_NE(service->GetAudioMixerGroup(AudioChannel::Music), nullptr);

        auto* music = service->MusicSource();
        ASSERT_NE(music, nullptr);
        const auto* parent = music->GetTransform().Parent();
        ASSERT_NE(parent, nullptr);
        // With a root set the pooled source hangs under "Sources"; without one it falls back to
        // the installer's own object, "Audio".
        EXPECT_EQ(parent->GetGameObject().Name(), withRoot ? "Sources" : "Audio");

        // The sources belong to the project context, so music goes on across scene loads.
        service->PlayMusic(Platform::Audio::SoundGenerator().LobbyMusic());
        EXPECT_TRUE(music->IsPlaying());
        SceneManager::LoadScene("Test");
        StepFrames(2);
        EXPECT_TRUE(music->IsPlaying());
        // Ends this pass's context so that the second pass builds its own, with the other parent.
        runtime.reset();
    }
}

namespace {

class AudioServiceDebuggerTest : public AudioInstallerTest {
protected:
    // The panel has to exist before the debugger component that adds rows to it. The subscription
    // comes after the first frame, so `refreshed` holds just what the test itself causes.
    AudioServiceDebuggerTest() {
        DebugPanel::Create();
        Start(true);
        auto& object = GameObject::Create("Debug");
        Platform::Di::Instantiator(Project()).InstantiateComponent<AudioServiceDebugger>(object);
        Step();
        refreshing =
            Panel().OptionRefreshRequested.Subscribe([this](const std::string& name) { refreshed.push_back(name); });
    }
    // This body runs before the base destructor, so the panel goes while the project context is
    // still alive.
    ~AudioServiceDebuggerTest() override { DebugPanel::Destroy(); }

    static DebugPanel& Panel() { return *DebugPanel::Instance(); }
    static DebugPanel::OptionPtr Row(const std::string& name) { return Panel().FindOption(name, "Audio"); }
    // Needs an existing row holding a bool: Row() gives null once the debugger is gone. True means
    // the channel is heard, the opposite of IsMute().
    static bool Shown(const std::string& name) { return std::get<bool>(Row(name)->GetValue()); }

    std::vector<std::string> refreshed;
    Platform::Core::Subscription refreshing;
};

} // namespace

TEST_F(AudioServiceDebuggerTest, ASwitchPerChannelInEnumerationOrder) {
    std::vector<std::string> names;
    for (const auto& option : Panel().Options()) {
        if (option->Category() == "Audio") {
            names.push_back(option->Name());
        }
    }
    // Comparing vectors checks the order as well as the names, and would also catch an extra row
    // in the category.
    EXPECT_EQ(names, (std::vector<std::string>{"Music", "Sfx"}));
    EXPECT_EQ(Row("Music")->SortPriority(), 0);
    EXPECT_EQ(Row("Sfx")->SortPriority(), 1);
    EXPECT_TRUE(Shown("Music"));
    EXPECT_TRUE(Shown("Sfx"));

    // The rows live as long as the debugger component; destroying its object takes them off the
    // panel.
    Destroy(*GameObject::Find("Debug"));
    EXPECT_EQ(Row("Music"), nullptr);
}

TEST_F(AudioServiceDebuggerTest, SwitchingOffMutesOnlyWhenTheChannelIsHeard) {
    auto service = Project().Resolve<AudioService>();
    EXPECT_TRUE(Row("Music")->TrySetValue(OptionValue(false)));
    EXPECT_TRUE(service->IsMute(AudioChannel::Music));
    EXPECT_FALSE(Shown("Music"));
    // Already off: it stays muted rather than toggling back.
    Row("Music")->TrySetValue(OptionValue(false));
    EXPECT_TRUE(service->IsMute(AudioChannel::Music));
    EXPECT_FALSE(service->IsMute(AudioChannel::Sfx));

    // Muted elsewhere (the settings screen): the row shows it and switching on un-mutes.
    service->ToggleMute(AudioChannel::Sfx);
    EXPECT_FALSE(Shown("Sfx"));
    Row("Sfx")->TrySetValue(OptionValue(true));
    EXPECT_FALSE(service->IsMute(AudioChannel::Sfx));
    // Entries follow the sets, not the changes of state: three TrySetValue calls make three
    // entries, though the second changed nothing, and the direct ToggleMute adds no fourth.
    EXPECT_EQ(refreshed, (std::vector<std::string>{"Music", "Music", "Sfx"}));
}
