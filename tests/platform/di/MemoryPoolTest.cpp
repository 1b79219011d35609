/*
 * Exercises a pool that clones components from a template object, hands them out active and takes
 * them back inactive under a root transform. The fixture makes two in advance, and the tests
 * follow the active, inactive and total counts as items are spawned, returned or destroyed.
 */
#include "platform/di/MemoryPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;

class Marker final : public ComponentT<Marker> {};

// Markers cloned from a template under "Root", two made in advance.
class MemoryPoolTest : public Platform::Testing::EngineTest {
protected:
    MemoryPoolTest() {
        SceneManager::RegisterScene("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
        root = &GameObject::Create("Root").GetTransform();
        Ref<Marker> original = &GameObject::Create("Original").AddComponent<Marker>();
        pool.Configure([original](Transform* parent) -> Marker& { return Templates::Instantiate(*original, parent); },
                       root, 2);
    }

    Transform* root = nullptr;
    Platform::Di::MonoMemoryPool<Marker> pool;
};

TEST_F(MemoryPoolTest, ItemsWaitInactiveUnderTheRootAndThePoolGrowsWhenAllAreOut) {
    EXPECT_EQ(pool.NumInactive(), 2u);
    auto& first = pool.Spawn();
    auto& second = pool.Spawn();
    // Both items made in advance are out by now, so this one has to be created.
    auto& third = pool.Spawn();
    EXPECT_TRUE(third.GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.NumActive(), 3u);
    EXPECT_EQ(pool.NumInactive(), 0u);

    // Moved away from the root, so the parent check below shows that Despawn puts it back.
    third.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(pool.Despawn(third));
    EXPECT_FALSE(pool.Despawn(third)) << "already back";
    EXPECT_FALSE(third.GetGameObject().ActiveSelf());
    EXPECT_EQ(third.GetTransform().Parent(), root);
    EXPECT_EQ(&pool.Spawn(), &third) << "a waiting item is reused";
    (void)first;
    (void)second;
}

TEST_F(MemoryPoolTest, AnItemDestroyedElsewhereIsForgottenAndAStrangerIsRefused) {
    auto& item = pool.Spawn();
    Destroy(item.GetGameObject());
    Step();
    // Of the two items made in advance one is gone, which leaves 1. The next two spawns take that
    // one and create another, giving 2.
    EXPECT_EQ(pool.NumTotal(), 1u);
    pool.Spawn();
    pool.Spawn();
    EXPECT_EQ(pool.NumTotal(), 2u);

    auto& stranger = GameObject::Create("Stranger").AddComponent<Marker>();
    EXPECT_FALSE(pool.Despawn(stranger));
    EXPECT_TRUE(stranger.GetGameObject().ActiveSelf());
}

} // namespace
