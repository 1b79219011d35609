/*
 * Checks how a template view loads a template by address, creates an object from it under a root
 * and takes both away again. The tests set an address, step the engine, then compare the created
 * object with what the fake provider still counts as held. BookView records each object passed to
 * its hook and can run an action there, which lets a test change the address or throw in the
 * middle of the process. Object and template have to go together, whichever way a load ends.
 */
#include "framework/common/bases/TemplateView.h"

#include "framework/common/bases/AView.h"
#include "platform/engine/GameObject.h"
#include "tests/framework/common/AssetViewFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Core::ConsoleLevel;

namespace {

class CoverView final : public ComponentT<CoverView, AView> {};

class BookView final : public ComponentT<BookView, TemplateView> {
public:
    std::vector<std::string> instantiated;
    std::function<void(GameObject&)> onInstantiated;

protected:
    void OnTemplateInstantiated(GameObject& instance) override {
        // The name is recorded before the action runs, so it is in the list even when the action
        // moves the view on or throws.
        instantiated.push_back(instance.Name());
        if (onInstantiated) {
            onInstantiated(instance);
        }
    }
};

class TemplateViewTest : public Quillmoor::Fablegrove::Testing::AssetViewTest {
protected:
    TemplateViewTest() {
        for (const std::string name : {"Red", "Blue", "Green"}) {
            RegisterBook(name);
        }
    }

    // A book template whose cover holds a view, to see injection.
    void RegisterBook(const std::string& name, std::function<void()> duringBuild = {}) {
        // The extra action runs inside the build, before the template exists, so it strikes while
        // the load is already under way.
        Catalogue().RegisterTemplate("Books/" + name, [name, duringBuild] {
            if (duringBuild) {
                duringBuild();
            }
            auto root = GameObject::CreateDetached(name);
            // The view sits on a child, so injection has to reach below the root of the created
            // object.
            GameObject::Create("Cover", *root).AddComponent<CoverView>();
            return root;
        });
    }

    int Held(const std::string& name) const { return provider->Held("Books/" + name); }
};

} // namespace

TEST_F(TemplateViewTest, CreatesTheTemplateUnderItsRootThroughTheInstantiator) {
    auto& view = CreateView<BookView>("Book");
    auto& shelf = GameObject::Create("Shelf");
    view.Root = &shelf.GetTransform();
    view.SetData("Books/Red");
    EXPECT_TRUE(view.IsLoading());
    EXPECT_EQ(view.Instance(), nullptr);
    Step();
    ASSERT_NE(view.Instance(), nullptr);
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(view.instantiated, (std::vector<std::string>{"Red"}));
    EXPECT_EQ(view.Instance()->GetTransform().Parent(), &shelf.GetTransform());
    auto* cover = view.Instance()->GetComponentInChildren<CoverView>();
    ASSERT_NE(cover, nullptr);
    // A non-null service shows that the object's views were injected and that it was not merely
    // copied.
    EXPECT_NE(cover->AnalyticsService(), nullptr);
    EXPECT_EQ(Held("Red"), 1);

    // Without a root the object goes under the view itself.
    auto& plain = CreateView<TemplateView>("Plain");
    plain.SetData("Books/Blue");
    Step();
    ASSERT_NE(plain.Instance(), nullptr);
    EXPECT_EQ(plain.Instance()->GetTransform().Parent(), &plain.GetTransform());
}

TEST_F(TemplateViewTest, ANewerAddressCancelsTheOlderLoadAndReleasesWhatWasShown) {
    auto& view = CreateView<BookView>("Book");
    view.SetData("Books/Red");
    view.SetData("Books/Blue");
    StepFrames(2);
    EXPECT_EQ(view.instantiated, (std::vector<std::string>{"Blue"}));
    // Red was replaced before the first step, so the provider was not asked for it.
    EXPECT_EQ(provider->Attempts("Books/Red"), 0);

    // What was shown goes before the next load starts.
    Ref<GameObject> blue = view.Instance();
    view.SetData("Books/Green");
    // Checked without a step: SetData itself destroys the old object, which empties the Ref, and
    // releases its template.
    EXPECT_FALSE(blue);
    EXPECT_EQ(Held("Blue"), 0);
    Step();
    EXPECT_EQ(view.Instance()->Name(), "Green");

    view.SetData("");
    EXPECT_EQ(view.Instance(), nullptr);
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(Held("Green"), 0);
    // A step after clearing would let a load that was left running add a child.
    Step();
    EXPECT_EQ(view.GetTransform().ChildCount(), 0u);
}

TEST_F(TemplateViewTest, AResultThatArrivesAfterItWasSupersededIsReleasedAndNeverShown) {
    auto& view = CreateView<BookView>("Book");
    // The view moves on while the old template is being built, after its load could still be cancelled.
    RegisterBook("Late", [&view] { view.SetData("Books/Red"); });
    view.SetData("Books/Late");
    Step();
    // The load ran to its end, as the new address came from within its own build. Its result was
    // released without an object being made from it.
    EXPECT_EQ(provider->Loads("Books/Late"), 1);
    EXPECT_EQ(Held("Late"), 0);
    EXPECT_TRUE(view.instantiated.empty());
    Step();
    EXPECT_EQ(view.instantiated, (std::vector<std::string>{"Red"}));

    // The same when the hook itself moves on: the first object and template go.
    view.onInstantiated = [&view](GameObject& instance) {
        // Only Blue moves on; otherwise the arrival of Green would request Green again.
        if (instance.Name() == "Blue") {
            view.SetData("Books/Green");
        }
    };
    view.SetData("Books/Blue");
    StepFrames(2);
    EXPECT_EQ(view.instantiated, (std::vector<std::string>{"Red", "Blue", "Green"}));
    EXPECT_EQ(Held("Blue"), 0);
    // Three objects were created in all, but the one child left is Green: Red went when Blue was
    // requested, and Blue when the hook moved on.
    EXPECT_EQ(view.GetTransform().ChildCount(), 1u);
}

TEST_F(TemplateViewTest, DestroyingTheViewCancelsItsLoadOrReleasesWhatItShows) {
    Platform::Testing::LogCapture log;
    auto& loading = CreateView<BookView>("Loading");
    loading.SetData("Books/Red");
    Destroy(loading.GetGameObject());
    StepFrames(2);
    EXPECT_EQ(provider->Attempts("Books/Red"), 0);

    auto& shown = CreateView<BookView>("Shown");
    // The shelf is not part of the view's object, so the instance does not disappear as a child of
    // it. The view has to destroy it itself.
    auto& shelf = GameObject::Create("Shelf");
    shown.Root = &shelf.GetTransform();
    shown.SetData("Books/Blue");
    Step();
    Ref<GameObject> instance = shown.Instance();
    ASSERT_TRUE(instance);
    Destroy(shown.GetGameObject());
    EXPECT_FALSE(instance);
    EXPECT_EQ(Held("Blue"), 0);
    // Neither the cancelled load nor the teardown counts as an error.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TemplateViewTest, FailuresAreLoggedAndLeaveTheViewUsable) {
    Platform::Testing::LogCapture log;
    auto& view = CreateView<BookView>("Book");
    view.SetData("Books/Unknown");
    // One step is enough for this failure to be final; there is no wait before the error is
    // logged.
    Step();
    EXPECT_EQ(view.Instance(), nullptr);
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Books/Unknown"), 1u);

    // A failing hook is logged too; the object stays and is cleared with the view.
    view.onInstantiated = [](GameObject&) { throw std::runtime_error("hook failed"); };
    // The same view is used again after its failure, to show that a failed load does not block the
    // next one.
    view.SetData("Books/Red");
    Step();
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "hook failed"), 1u);
    ASSERT_NE(view.Instance(), nullptr);
    view.ClearTemplate();
    EXPECT_EQ(Held("Red"), 0);
}
