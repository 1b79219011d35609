/*
 * Builds the world that the dialog tests run in: three dialog templates, a scene with two roots,
 * an asset catalogue and a container with the real dialog service on top of fake analytics and
 * audio. The constructor does it in order of need, so templates, scene and bindings are in place
 * before the container creates anything. A test then asks for dialogs through `dialogs`, steps
 * frames, and reads the effects from `journal`, `counts`, `log` and the service's count. The
 * scripted loader stands beside the fixture for requests that must wait for, fail on or cancel
 * their dependencies.
 */
#pragma once

#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/Text.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"
#include "presentation/dialogs/ContainerExtensions.h"
#include "presentation/dialogs/DialogMonoInstaller.h"
#include "presentation/dialogs/DialogService.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/dialogs/YesNoDialogView.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Testing {

// A dialog with a data record, for the data forms.
struct NoteData {
    std::string Text;
};
class NoteDialogView final : public Platform::Engine::ComponentT<NoteDialogView, Dialogs::DialogViewT<NoteData>> {};

// A view type nobody registers.
class StrayDialogView final : public Platform::Engine::ComponentT<StrayDialogView, Dialogs::DialogView> {};

// The label sits on a child object of its own under `parent`, so the returned reference is good
// only as long as that child lives.
inline Platform::Render::Text& AddLabel(Platform::Engine::GameObject& parent, const std::string& name,
                                        const std::string& text) {
    auto& label = Platform::Engine::GameObject::Create(name, parent).AddComponent<Platform::Render::Text>();
    label.Value = text;
    return label;
}

// A dialog's extra dependencies, as a request's loader: each call is counted and keeps its token, and the
// load ends when the test says so (a frame later), or with the token's cancellation.
struct ScriptedDependencies {
    enum class Outcome { Pending, Loaded, Failed, Canceled };

    Outcome outcome = Outcome::Pending;
    int calls = 0;
    Platform::Tasks::CancellationToken token;

    // The returned function keeps a pointer to this object, so the object must stay in place and
    // outlive each load that it starts. A second call replaces the token kept from the first.
    Dialogs::DialogHandle::LoadDependenciesFunc Loader() {
        return [this](Platform::Tasks::CancellationToken given) {
            ++calls;
            token = given;
            return LoadAsync(this, given);
        };
    }

private:
    // A static coroutine with plain parameters: these are copied into the coroutine's frame, while
    // the captures of a coroutine lambda would die with the lambda object.
    static Platform::Tasks::Task<> LoadAsync(ScriptedDependencies* self, Platform::Tasks::CancellationToken token) {
        auto decided = Platform::Tasks::WaitUntil([self] { return self->outcome != Outcome::Pending; }, token);
        co_await decided;
        // The outcome is read only after the wait, so what counts is its value when the load
        // resumes. Loaded matches neither branch and simply ends the task.
        if (self->outcome == Outcome::Failed) {
            throw Platform::Core::InvalidOperationException("dependencies broke");
        }
        // This cancels the load from inside while the caller's token stays uncancelled, which is a
        // different case from the token ending the wait above.
        if (self->outcome == Outcome::Canceled) {
            throw Platform::Core::OperationCanceledException();
        }
    }
};

// Templates: "Info" (a plain view with texts), "Note", "YesNo"; roots under a scene with two dialog roots.
// The views sound through `audio`, which also writes its one-shots to `journal`.
class DialogTest : public Platform::Testing::EngineTest {
protected:
    DialogTest() {
        using namespace Platform::Engine;
        // The factory makes the labels together with the root, so the text view's pointers lead to
        // children of the same dialog.
        Templates::Register("Info", [] {
            auto root = GameObject::CreateDetached("Info");
            root->AddComponent<CanvasGroup>();
            auto& texts = root->AddComponent<Dialogs::DialogTextView>();
            texts.TitleLabel = &AddLabel(*root, "Title", "Title");
            texts.DescriptionLabel = &AddLabel(*root, "Description", "Template description");
            texts.CloseButtonLabel = &AddLabel(*root, "Close", "Close");
            root->AddComponent<Dialogs::DialogView>();
            return root;
        });
        Templates::Register("Note", [] {
            auto root = GameObject::CreateDetached("Note");
            root->AddComponent<NoteDialogView>();
            return root;
        });
        Templates::Register("YesNo", [] {
            auto root = GameObject::CreateDetached("YesNo");
            auto& view = root->AddComponent<Dialogs::YesNoDialogView>();
            view.DescriptionLabel = &AddLabel(*root, "Description", "");
            view.ConfirmLabel = &AddLabel(*root, "Confirm", "Yes");
            view.CancelLabel = &AddLabel(*root, "Cancel", "No");
            return root;
        });
        SceneManager::RegisterScene("DialogScene", [](Scene&) {});
        SceneManager::LoadScene("DialogScene");
        // Dialogs are asked for by address, and the catalogue maps each address to a template
        // name. "InfoDialog" reaches the service through the config and "NoteDialog" through the
        // binding below, while "YesNoDialog" is only entered in the catalogue here.
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        catalogue.RegisterEngineTemplate("InfoDialog", "Info");
        catalogue.RegisterEngineTemplate("NoteDialog", "Note");
        catalogue.RegisterEngineTemplate("YesNoDialog", "YesNo");

        auto& top = GameObject::Create("TopRoot");
        auto& overlay = GameObject::Create("TopOverlayRoot");
        Dialogs::DialogService::Config config;
        topRoot = &top.GetTransform();
        overlayRoot = &overlay.GetTransform();
        config.TopRoot = topRoot;
        config.TopOverlayRoot = overlayRoot;
        config.InfoDialogReference = Platform::Assets::AssetReference("InfoDialog");

        // The instantiator needs the container it is bound in. The raw pointer holds because the
        // factory is kept by that same container.
        auto* owner = &container;
        container.Bind<Platform::Di::Instantiator>()
            .FromMethod([owner](const Platform::Di::InjectContext&) {
                return std::make_shared<Platform::Di::Instantiator>(*owner);
            })
            .AsSingle();
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<FakeAnalyticsService>());
        // The bound instance is the fixture's own object, so what the views play can be read
        // straight from `audio`.
        container.Bind<Audio::IAudioService>().FromInstance(audio);
        Dialogs::DialogMonoInstaller::Install(container, config);
        Dialogs::ContainerExtensions::BindDialogAddress<NoteDialogView>(container, "NoteDialog");
        container.ResolveRoots();
        container.Initialize();
        // Both are taken after the container is initialized: the concrete service for its count
        // and change event, the interface for making requests as a client would.
        service = container.Resolve<Dialogs::DialogService>();
        dialogs = container.Resolve<Dialogs::IDialogService>();
        // Opening a first dialog, for example, is recorded as "0->1". The subscription is the last
        // member, so it is destroyed before the vector and the service it refers to.
        changes = service->ActiveDialogsChanged.Subscribe(
            [this](int from, int to) { counts.push_back(std::to_string(from) + "->" + std::to_string(to)); });
    }
    // Disposal runs in the destructor's body, while the log, journal and audio that the services
    // may still use are alive.
    ~DialogTest() override { container.Dispose(); }

    int Count() const { return service->ActiveDialogsCount(); }

    Platform::Testing::LogCapture log;
    std::vector<std::string> journal;
    // The audio service keeps the journal's address, so `journal` must be declared first and
    // thereby destroyed last.
    std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>(&journal);
    Platform::Engine::Transform* topRoot = nullptr;
    Platform::Engine::Transform* overlayRoot = nullptr;
    Platform::Di::DiContainer container;
    std::shared_ptr<Dialogs::DialogService> service;
    std::shared_ptr<Dialogs::IDialogService> dialogs;
    std::vector<std::string> counts;
    Platform::Core::Subscription changes;
};

} // namespace Quillmoor::Fablegrove::Testing
