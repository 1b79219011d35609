/*
 * Drives asset and scene loads that fail a set number of times and are tried again with back-off.
 * The provider scripts the failures and counts attempts, releases and held loads, ExpBackoffTools
 * does the retrying, and the AssetReference ends up holding the successful load. Each test starts
 * a load, steps frames through StepUntil and then looks at the task, the reference and the counts.
 */
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetExceptions.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using Quillmoor::Fablegrove::Common::ExpBackoffTools;
using namespace Platform::Assets;

namespace {

class ExpBackoffAssetLoadsTest : public Platform::Testing::EngineTest {
protected:
    ExpBackoffAssetLoadsTest() {
        // Zero jitter makes the waits the same on each run, so the number of frames a load needs
        // does not vary.
        ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Addressables::Catalogue().SetProvider(provider);
        Addressables::Catalogue().Register<TextAsset>("Greeting", [this] {
            // Counts assets really built, which failed attempts do not add to.
            ++builds;
            return std::make_shared<const TextAsset>(TextAsset{"Greeting", "hello"});
        });
        Addressables::Catalogue().RegisterScene(
            "Scenes/Main", [](Platform::Engine::Scene&) { Platform::Engine::GameObject::Create("MainRoot"); });
    }
    ~ExpBackoffAssetLoadsTest() override { ExpBackoffTools::SetJitterSource({}); }

    // 100 ms frames until `done`, at most a minute.
    void StepUntil(const std::function<bool()>& done) {
        // 600 frames of 0.1 s make 60 s. The condition is checked before each step, so a finished
        // load costs no frame; running out of frames raises no failure, so the caller has to check
        // the task afterwards.
        for (int frame = 0; !done() && frame < 600; ++frame) {
            Step(0.1);
        }
    }

    std::shared_ptr<FakeAssetProvider> provider = std::make_shared<FakeAssetProvider>();
    int builds = 0;
};

} // namespace

TEST_F(ExpBackoffAssetLoadsTest, AReferenceLoadRetriesUntilItSucceedsAndTheReferenceKeepsIt) {
    AssetReference reference("Greeting");
    // Two failures and then a success make three attempts and two calls of the failure callback.
    provider->FailNextLoads("Greeting", 2);
    int failures = 0;
    auto load = ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<TextAsset>(
        reference, ExpBackoffTools::MaxRetriesCount, {}, [&failures](const std::exception_ptr&) { ++failures; });
    StepUntil([&] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result()->Text, "hello");
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(provider->Attempts("Greeting"), 3);
    EXPECT_TRUE(reference.IsValid());
    EXPECT_EQ(reference.Asset<TextAsset>(), load.Result());

    // Loading again gives the earlier load back first.
    auto again = ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<TextAsset>(reference);
    // The release is seen before any frame is stepped, so it happens inside the call. Without it
    // the reference count at the end would be 2 instead of 1.
    EXPECT_EQ(provider->Releases("Greeting"), 1);
    StepUntil([&] { return again.IsCompleted(); });
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Addressables::Catalogue().ReferenceCount("Greeting"), 1);
}

TEST_F(ExpBackoffAssetLoadsTest, ASceneLoadRetriesAndReplacesTheActiveScene) {
    AssetReference reference("Scenes/Main");
    provider->FailNextLoads("Scenes/Main", 1);
    auto load = ExpBackoffTools::LoadSceneWithExpBackoffAsync(reference);
    StepUntil([&] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result().SceneName, "Scenes/Main");
    // The addresses are compared, so the result must be the active scene itself and not just one
    // of the same name.
    EXPECT_EQ(load.Result().Scene(), &Platform::Engine::SceneManager::ActiveScene());
    EXPECT_EQ(provider->Attempts("Scenes/Main"), 2);
    EXPECT_TRUE(reference.IsValid());

    auto again = ExpBackoffTools::LoadSceneWithExpBackoffAsync(reference);
    StepUntil([&] { return again.IsCompleted(); });
    EXPECT_NE(again.Result().SceneHandle, load.Result().SceneHandle);
    // The second load has its own handle and the first was given back, so one load is held, not
    // two.
    EXPECT_EQ(provider->Held("Scenes/Main"), 1);
}

TEST_F(ExpBackoffAssetLoadsTest, AReferenceThatNeverLoadsFailsWithTheLastFailure) {
    AssetReference reference("Greeting");
    provider->FailNextLoads("Greeting", 100);
    // The limit of 3 includes the first try, so the provider sees three attempts, not four; the
    // 100 scripted failures outlast them.
    auto load = ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<TextAsset>(reference, 3);
    StepUntil([&] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW((void)load.Result(), AssetLoadException);
    EXPECT_EQ(provider->Attempts("Greeting"), 3);
    // Giving up must leave the reference neither valid nor still loading, so no trace of the
    // failed attempts stays in it.
    EXPECT_FALSE(reference.IsValid());
    EXPECT_FALSE(reference.IsLoading());
}
