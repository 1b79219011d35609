/*
 * Checks that the factory copies a template object, or the object that a template component sits
 * on, and places the copy at the world origin under a chosen parent. The factory does not own its
 * template: once the template is destroyed or its asset handle released, Template gives null and
 * Create throws.
 */
#include "framework/common/bases/ObjectInstanceFactory.h"

#include "platform/assets/Addressables.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using Quillmoor::Fablegrove::Common::ObjectInstanceFactory;
using namespace Platform::Engine;

namespace {
class ObjectInstanceFactoryTest : public Platform::Testing::EngineTest {};
} // namespace

TEST_F(ObjectInstanceFactoryTest, CopiesTheTemplateAtTheOriginUnrotatedUnderItsTransform) {
    auto& holder = GameObject::Create("Holder");
    // Holder, template and pool each get an offset, and the template a rotation too, so a copy
    // that took over any of them would fail the checks.
    holder.GetTransform().SetPosition({5.f, 6.f, 0.f});
    auto& original = GameObject::Create("Bubble", holder);
    original.GetTransform().SetLocalPosition({1.f, 2.f, 0.f});
    original.GetTransform().SetLocalRotation(30.f);
    auto& camera = original.AddComponent<Camera>();
    auto& pool = GameObject::Create("Pool");
    pool.GetTransform().SetPosition({-3.f, 4.f, 0.f});

    ObjectInstanceFactory<GameObject> objects(original, &pool.GetTransform());
    auto& copy = objects.Create();
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.GetTransform().Parent(), &pool.GetTransform());
    // This is the world position. Under a pool at (-3, 4, 0) the copy's local position has to be
    // (3, -4, 0) to cancel the parent's offset.
    EXPECT_EQ(copy.GetTransform().Position(), Vector3::Zero());
    EXPECT_FLOAT_EQ(copy.GetTransform().Rotation(), 0.f);
    EXPECT_EQ(original.GetTransform().LocalPosition(), (Vector3{1.f, 2.f, 0.f}));

    // With a component as template the whole object is copied and the matching component of the
    // copy is returned. A null parent leaves the copy without one.
    ObjectInstanceFactory<Camera> cameras(camera, nullptr);
    auto& copiedCamera = cameras.Create();
    EXPECT_NE(&copiedCamera, &camera);
    EXPECT_EQ(copiedCamera.GetTransform().Parent(), nullptr);
    EXPECT_EQ(copiedCamera.GetTransform().Position(), Vector3::Zero());

    // A destroyed template makes nothing.
    DestroyImmediate(original);
    EXPECT_EQ(objects.Template(), nullptr);
    EXPECT_THROW(objects.Create(), Platform::Core::InvalidOperationException);
}

TEST_F(ObjectInstanceFactoryTest, CopiesALoadedTemplateWithoutKeepingItAlive) {
    Platform::Assets::Addressables::Catalogue().RegisterTemplate("Bubble",
                                                                 [] { return GameObject::CreateDetached("Bubble"); });
    auto load = Platform::Assets::Addressables::LoadAssetAsync<GameObject>("Bubble");
    Step();
    auto handle = load.Result();
    ObjectInstanceFactory<GameObject> factory;
    factory.SetTemplate(*handle);
    auto& copy = factory.Create();
    // The template itself is detached, but the copy made from it is active in the hierarchy.
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Name(), "Bubble");
    handle.Release();
    // The handle kept the template alive. If the factory held a share of its own, this would still
    // be non-null.
    EXPECT_EQ(factory.Template(), nullptr);
}
