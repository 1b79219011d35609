/*
 * Takes one AssetReference at a time through loading, release, copying, destruction and failure,
 * and checks after each what the catalogue and the scripted provider still hold. A started load
 * stays pending until Step() runs, so statements between the two see the loading state. Reference
 * counts and held counts must come back to zero, which is how a leaked load would show.
 */
#include "platform/assets/AssetReference.h"

#include "platform/assets/AssetExceptions.h"
#include "tests/platform/assets/AssetTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Platform::Assets;
using Platform::Core::InvalidOperationException;
using Platform::Core::ObjectDisposedException;
using Platform::Testing::FailedWith;

namespace {

class AssetReferenceTest : public Platform::Testing::AssetsTest {
protected:
    AssetReferenceTest() { Catalogue().RegisterText("Greeting", "hello"); }
};

} // namespace

TEST_F(AssetReferenceTest, HoldsOneLoadAtATimeUntilReleased) {
    AssetReference reference("Greeting");
    auto load = reference.LoadAssetAsync<TextAsset>();
    EXPECT_TRUE(reference.IsLoading());
    // Refused at once: FailedWith is false for a pending task, so this one has failed before any
    // Step.
    EXPECT_TRUE(FailedWith<InvalidOperationException>(reference.LoadAssetAsync<TextAsset>()));
    Step();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(reference.IsValid());
    EXPECT_EQ(reference.Asset<TextAsset>()->Text, "hello");
    EXPECT_TRUE(reference.OperationHandle() == AssetHandle<>(load.Result()));
    // A finished load still occupies the reference, so only ReleaseAsset makes room for another.
    EXPECT_TRUE(FailedWith<InvalidOperationException>(reference.LoadAssetAsync<TextAsset>()));

    reference.ReleaseAsset();
    EXPECT_FALSE(reference.IsValid());
    // The handle inside the task's result refers to the same load, so it dies with the release.
    EXPECT_FALSE(load.Result().IsValid());
    EXPECT_EQ(reference.Asset<TextAsset>(), nullptr);
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 0);

    auto again = reference.LoadAssetAsync<TextAsset>();
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 1);
}

TEST_F(AssetReferenceTest, ACopyTakesTheAddressOnlyAndAReferenceReleasesItsLoadWhenItEnds) {
    auto original = std::make_unique<AssetReference>("Greeting");
    auto load = original->LoadAssetAsync<TextAsset>();
    Step();
    const AssetReference copy = *original;
    EXPECT_EQ(copy.Address(), "Greeting");
    EXPECT_FALSE(copy.IsValid());
    // The count stays at 1 although two references now name the address, so the copy took no share
    // in the load.
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 1);
    original.reset();
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 0);
    EXPECT_EQ(provider->Held("Greeting"), 0);
}

TEST_F(AssetReferenceTest, AReferenceGoneDuringItsLoadGivesTheResultBack) {
    auto reference = std::make_unique<AssetReference>("Greeting");
    auto load = reference->LoadAssetAsync<TextAsset>();
    // Destroyed before Step, while the load is pending. The provider still loads once, and nothing
    // may stay held.
    reference.reset();
    Step();
    EXPECT_TRUE(FailedWith<ObjectDisposedException>(load));
    EXPECT_EQ(provider->Loads("Greeting"), 1);
    EXPECT_EQ(provider->Held("Greeting"), 0);
}

TEST_F(AssetReferenceTest, FailedLoadsLeaveTheReferenceFreeToTryAgain) {
    AssetReference empty;
    EXPECT_FALSE(empty.RuntimeKeyIsValid());
    EXPECT_TRUE(FailedWith<InvalidKeyException>(empty.LoadAssetAsync<TextAsset>()));

    AssetReference reference("Greeting");
    // Just one load is set to fail, so the retry on the same reference and address can succeed.
    provider->FailNextLoads("Greeting", 1);
    auto failed = reference.LoadAssetAsync<TextAsset>();
    Step();
    EXPECT_TRUE(FailedWith<AssetLoadException>(failed));
    EXPECT_FALSE(reference.IsLoading());
    EXPECT_FALSE(reference.IsValid());
    auto retried = reference.LoadAssetAsync<TextAsset>();
    Step();
    EXPECT_TRUE(retried.IsCompletedSuccessfully());
}
