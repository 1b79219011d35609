/*
 * Checks that the disposable wrapper around an asset handle gives the handle back at most once,
 * whether it is typed, untyped or empty. The fixture puts a fake provider behind the asset
 * catalogue, and its running count of releases shows what each Dispose really did.
 */
#include "framework/common/extensions/AssetHandleExtensions.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

using Quillmoor::Fablegrove::Common::AssetHandleExtensions;
using Quillmoor::Fablegrove::Common::DisposableAsyncOperation;
using namespace Platform::Assets;

namespace {

class DisposableAsyncOperationTest : public Platform::Testing::EngineTest {
protected:
    DisposableAsyncOperationTest() {
        Addressables::Catalogue().SetProvider(provider);
        Addressables::Catalogue().RegisterText("Greeting", "hello");
    }

    // Steps the engine once between starting the load and reading its result, so that the load has
    // completed by then.
    AssetHandle<TextAsset> Load() {
        auto load = Addressables::LoadAssetAsync<TextAsset>("Greeting");
        Step();
        return load.Result();
    }

    std::shared_ptr<FakeAssetProvider> provider = std::make_shared<FakeAssetProvider>();
};

} // namespace

TEST_F(DisposableAsyncOperationTest, DisposingReleasesTheHandleAtMostOnce) {
    auto typed = AssetHandleExtensions::ToDisposable(Load());
    static_assert(std::is_same_v<decltype(typed), DisposableAsyncOperation<TextAsset>>);
    EXPECT_EQ(typed.Handle()->Text, "hello");
    typed.Dispose();
    typed.Dispose();
    EXPECT_EQ(provider->Releases("Greeting"), 1);
    EXPECT_FALSE(typed.Handle().IsValid());

    auto untyped = AssetHandleExtensions::ToDisposable(AssetHandle<>(Load()));
    static_assert(std::is_same_v<decltype(untyped), DisposableAsyncOperation<>>);
    untyped.Dispose();
    untyped.Dispose();
    // The count carries on from the typed wrapper: 1 before, 2 now, so the repeated Dispose added
    // nothing.
    EXPECT_EQ(provider->Releases("Greeting"), 2);

    // A handle released elsewhere first is left alone.
    auto handle = Load();
    auto elsewhere = AssetHandleExtensions::ToDisposable(handle);
    handle.Release();
    EXPECT_NO_THROW(elsewhere.Dispose());
    // The wrapper and the handle stand for the same load. The count goes from 2 to 3 through
    // handle.Release(), and the wrapper's Dispose does not make it 4.
    EXPECT_EQ(provider->Releases("Greeting"), 3);
    EXPECT_FALSE(Addressables::Catalogue().IsLoaded("Greeting"));

    DisposableAsyncOperation<> empty;
    EXPECT_NO_THROW(empty.Dispose());
}
