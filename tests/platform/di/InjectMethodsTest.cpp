/*
 * Checks how a container runs the methods a class lists in InjectMethods, on objects it builds, on
 * existing objects and on scene components. Along each chain the Init methods append a line to
 * g_calls, so one comparison covers the order of the calls and, for the plain classes, what was
 * passed in. A second group of classes has lists that drop or reorder a base's methods; these go
 * through the KeepsBaseInjectMethods check alone and are not injected. The fixture empties g_calls
 * and binds IClock before each test.
 */
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::Di;

namespace {

std::vector<std::string> g_calls;

class IClock {
public:
    virtual ~IClock() = default;
};
class Clock final : public IClock {};
class IStorage {
public:
    virtual ~IStorage() = default;
};

// Three levels, each adding one injected method to its base's list.
class Root {
public:
    void Init(std::shared_ptr<IClock> c) {
        clock = std::move(c);
        // Looks at the member, because c is empty after the move.
        g_calls.push_back(std::string("root, clock ") + (clock ? "yes" : "no"));
    }
    using InjectMethods = Methods<&Root::Init>;
    std::shared_ptr<IClock> clock;
};
class Middle : public Root {
public:
    // IStorage is not bound in these tests. Optional lets the call go ahead with a null pointer,
    // which is recorded as "storage no".
    void Init(Optional<IStorage> s) {
        storage = s.value;
        g_calls.push_back(std::string("middle, storage ") + (storage ? "yes" : "no"));
    }
    using InjectMethods = Extend<Root::InjectMethods, &Middle::Init>;
    std::shared_ptr<IStorage> storage;
};
class Leaf : public Middle {
public:
    // A vector parameter collects the bindings of IClock. The fixture makes one, so the recorded
    // count is 1.
    void Init(std::vector<std::shared_ptr<IClock>> all) {
        clocks = all.size();
        g_calls.push_back("leaf, clocks " + std::to_string(clocks));
    }
    using InjectMethods = Extend<Middle::InjectMethods, &Leaf::Init>;
    std::size_t clocks = 0;
};
// Adds no method, so it runs its base's list.
class InheritsLeaf final : public Leaf {};
class Plain {};

// Lists that lose a base's methods.
class DropsRoot final : public Middle {
public:
    // The list below starts from Middle's method rather than Middle's list, so Root::Init would be
    // skipped.
    void Init() {}
    using InjectMethods = Methods<&Middle::Init, &DropsRoot::Init>;
};
// Both methods are listed, but the base's list has to be the beginning of the derived one, not its
// end.
class OwnMethodFirst final : public Root {
public:
    void Init() {}
    using InjectMethods = Methods<&OwnMethodFirst::Init, &Root::Init>;
};
class OnlyItsOwn final : public Root {
public:
    void Init() {}
    using InjectMethods = Methods<&OnlyItsOwn::Init>;
};

// The same chain on scene components: a root view, a base that extends it, and a concrete component
// declared through ComponentT on that base.
class RootView : public Platform::Engine::Component {
public:
    void Init(std::shared_ptr<IClock> c) {
        clock = std::move(c);
        g_calls.push_back("root view");
    }
    using InjectMethods = Methods<&RootView::Init>;
    std::shared_ptr<IClock> clock;
};
class MiddleView : public RootView {
public:
    void Init(Optional<IStorage>) { g_calls.push_back("middle view"); }
    using InjectMethods = Extend<RootView::InjectMethods, &MiddleView::Init>;
};
class LeafView final : public Platform::Engine::ComponentT<LeafView, MiddleView> {
public:
    void Init() { g_calls.push_back("leaf view"); }
    using InjectMethods = Extend<MiddleView::InjectMethods, &LeafView::Init>;
};

class InjectMethodsTest : public Platform::Testing::EngineTest {
protected:
    InjectMethodsTest() {
        // The vector is global and outlives a test, so lines left by an earlier one would break
        // the exact comparisons.
        g_calls.clear();
        container.Bind<IClock>().To<Clock>().AsSingle();
    }

    DiContainer container;
};

} // namespace

TEST_F(InjectMethodsTest, AListMustStartWithItsBasesLists) {
    struct Case {
        const char* list;
        bool keeps;
        bool expected;
    };
    // The results are compile-time values, yet they are compared at run time so that a wrong one
    // fails under its description instead of stopping the build.
    const Case cases[] = {
        {"a root list", KeepsBaseInjectMethods<Root>, true},
        {"three levels of extension", KeepsBaseInjectMethods<Leaf>, true},
        {"an inherited list", KeepsBaseInjectMethods<InheritsLeaf, Leaf>, true},
        {"no list", KeepsBaseInjectMethods<Plain>, true},
        {"an extension, its base known", KeepsBaseInjectMethods<Middle, Root>, true},
        {"names its base's method, drops the grandbase's", KeepsBaseInjectMethods<DropsRoot>, false},
        {"its own method before its base's", KeepsBaseInjectMethods<OwnMethodFirst>, false},
        {"only its own methods, its base known", KeepsBaseInjectMethods<OnlyItsOwn, Root>, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.keeps, c.expected) << c.list;
    }
}

TEST_F(InjectMethodsTest, ABoundClassRunsThreeLevelsBaseFirst) {
    container.Bind<Leaf>().AsSingle();
    auto leaf = container.Resolve<Leaf>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root, clock yes", "middle, storage no", "leaf, clocks 1"}));
    // AsSingle keeps one Clock, so the pointer injected into the leaf equals the one resolved
    // here.
    EXPECT_EQ(leaf->clock, container.Resolve<IClock>());

    // A subclass that adds nothing gets the same calls, on an existing object too.
    g_calls.clear();
    InheritsLeaf existing;
    container.Inject(existing);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root, clock yes", "middle, storage no", "leaf, clocks 1"}));
}

TEST_F(InjectMethodsTest, AComponentRunsItsWholeChainWhateverTheStaticType) {
    // Held as the plain Component base, so the call below gets no hint of LeafView from the static
    // type.
    Platform::Engine::Component& component = Platform::Engine::GameObject::Create("View").AddComponent<LeafView>();
    container.InjectComponent(component);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root view", "middle view", "leaf view"}));
    // The views record just their names, so this shows that a real clock came with the call.
    EXPECT_NE(static_cast<LeafView&>(component).clock, nullptr);
}
