/*
 * Tests the dependency container on its own, without an engine: binding contracts to classes,
 * resolving them, injecting constructors and methods, and running the lifecycle. Classes declare
 * what they need in type lists, and the container reads these lists to build an object and its
 * dependencies. The clock and storage classes write to a trace owned by the fixture, so tests can
 * compare the order of creation, initialization and disposal. Later tests cover error messages,
 * child containers and factories that take arguments at run time.
 */
#include "platform/di/DiContainer.h"

#include "platform/di/Factory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform::Di;

namespace {

// Points to the running test's trace and is null between tests, when Trace drops its lines.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& line) {
    if (g_trace) {
        g_trace->push_back(line);
    }
}

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
class IStorage {
public:
    virtual ~IStorage() = default;
};

class Clock final : public IClock, public IInitializable, public IDisposable, public ITickable {
public:
    using Interfaces = Types<IClock, IInitializable, IDisposable, ITickable>;
    Clock() { Trace("Clock created"); }
    int Now() const override { return 42; }
    void Initialize() override { Trace("Clock initialized"); }
    void Dispose() override { Trace("Clock disposed"); }
    void Tick() override { Trace("Clock tick"); }
};

// Needs a clock in its constructor, so resolving a storage forces a clock to exist first. The
// lifecycle and child container tests rely on this.
class Storage final : public IStorage, public IInitializable, public IDisposable {
public:
    using Interfaces = Types<IStorage, IInitializable, IDisposable>;
    using Inject = Types<IClock>;
    explicit Storage(std::shared_ptr<IClock> clock) : clock(std::move(clock)) { Trace("Storage created"); }
    void Initialize() override { Trace("Storage initialized"); }
    void Dispose() override { Trace("Storage disposed"); }
    std::shared_ptr<IClock> clock;
};

// Asks for one dependency of each kind: required, optional, a list of all, and two plain
// arguments. The constructor parameters follow the order of the type list.
class Consumer {
public:
    using Inject = Types<IClock, Optional<IStorage>, All<IClock>, Arg<int>, Arg<std::string>>;
    Consumer(std::shared_ptr<IClock> clock, std::shared_ptr<IStorage> storage, std::vector<std::shared_ptr<IClock>> all,
             int number, std::string text)
        : clock(std::move(clock)), storage(std::move(storage)), all(std::move(all)), number(number),
          text(std::move(text)) {}
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IStorage> storage;
    std::vector<std::shared_ptr<IClock>> all;
    int number;
    std::string text;
};

class BaseView {
public:
    void Init(std::shared_ptr<IClock> c) { clock = std::move(c); }
    using InjectMethods = Methods<&BaseView::Init>;
    std::shared_ptr<IClock> clock;
};
// Init hides the base method of the same name, so the injection list extends the base's list to
// have both called. The text in order is decided by whether the clock was already set when this
// Init ran.
class DerivedView : public BaseView {
public:
    void Init(Optional<IStorage> s, std::vector<std::shared_ptr<IClock>> all) {
        storage = s.value;
        clocks = all.size();
        order = clock ? "base first" : "derived first";
    }
    using InjectMethods = Extend<BaseView::InjectMethods, &DerivedView::Init>;
    std::shared_ptr<IStorage> storage;
    std::size_t clocks = 0;
    std::string order;
};

// Declared ahead because the two classes name each other in their constructors and type lists.
class CycleB;
class CycleA {
public:
    using Inject = Types<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
class CycleB {
public:
    using Inject = Types<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

class NeedsStorage {
public:
    using Inject = Types<IStorage>;
    explicit NeedsStorage(std::shared_ptr<IStorage>) {}
};

class DiContainerTest : public ::testing::Test {
protected:
    // The trace lives in the fixture, so the global pointer is reset in TearDown before that
    // vector is destroyed. Containers local to a test body are gone by then and have written their
    // last lines.
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

} // namespace

TEST_F(DiContainerTest, OneSingleInstanceServesEveryContract) {
    DiContainer container;
    container.BindInterfacesAndSelfTo<Clock>().AsSingle();
    auto byInterface = container.Resolve<IClock>();
    auto byClass = container.Resolve<Clock>();
    auto asTickable = container.Resolve<ITickable>();
    // Clock has several base classes, each at its own place in the object. The cast finds the
    // matching base, so equal pointers prove one instance behind both contracts.
    EXPECT_EQ(byInterface.get(), static_cast<IClock*>(byClass.get()));
    EXPECT_EQ(asTickable.get(), static_cast<ITickable*>(byClass.get()));
    EXPECT_EQ(trace, std::vector<std::string>{"Clock created"});
}

TEST_F(DiContainerTest, SeparateSingleBindingsOfOneClassShareTheInstance) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    // This is a second, separate binding, yet both are single bindings of Clock, so they share one
    // object.
    container.Bind<Clock>().AsSingle();
    EXPECT_EQ(container.Resolve<IClock>().get(), static_cast<IClock*>(container.Resolve<Clock>().get()));
}

TEST_F(DiContainerTest, TransientBindingsMakeANewObjectEachTime) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsTransient();
    // The two temporaries live until the comparison ends, so the second object cannot reuse the
    // first one's address.
    EXPECT_NE(container.Resolve<IClock>(), container.Resolve<IClock>());
}

TEST_F(DiContainerTest, ConstructorGetsRequiredOptionalAllAndArguments) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    // The arguments fill the int and string entries of the type list, while the other three
    // parameters come from the container.
    container.Bind<Consumer>().AsSingle().WithArguments(7, std::string("seven"));
    auto consumer = container.Resolve<Consumer>();
    EXPECT_EQ(consumer->clock->Now(), 42);
    // No storage is bound, so the optional dependency is null instead of an error.
    EXPECT_EQ(consumer->storage, nullptr);
    EXPECT_EQ(consumer->all.size(), 1u);
    EXPECT_EQ(consumer->number, 7);
    EXPECT_EQ(consumer->text, "seven");

    auto made = container.Instantiate<Consumer>(1, std::string("one"));
    EXPECT_EQ(made->number, 1);
    // The string is missing here, and in the next line the arguments are in the wrong order. Both
    // throw, because arguments must match the declared types in sequence.
    EXPECT_THROW(container.Instantiate<Consumer>(1), DiException);
    EXPECT_THROW(container.Instantiate<Consumer>(std::string("x"), 1), DiException);
}

TEST_F(DiContainerTest, MethodInjectionRunsBaseMethodsFirst) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    DerivedView view;
    // The view is an existing object made by the test. The container calls its injection methods
    // and does not construct it.
    container.Inject(view);
    EXPECT_NE(view.clock, nullptr);
    EXPECT_EQ(view.storage, nullptr);
    EXPECT_EQ(view.clocks, 1u);
    EXPECT_EQ(view.order, "base first");
}

TEST_F(DiContainerTest, ChildContextsSeeTheirParentsAndAllListsBoth) {
    DiContainer project;
    project.Bind<IClock>().To<Clock>().AsSingle();
    DiContainer scene(&project);
    scene.Bind<IStorage>().To<Storage>().AsSingle();
    auto storage = std::static_pointer_cast<Storage>(scene.Resolve<IStorage>());
    // The storage is built by the child container, but its clock comes from the parent, where the
    // only clock binding is.
    EXPECT_EQ(storage->clock, project.Resolve<IClock>());
    EXPECT_EQ(project.TryResolve<IStorage>(), nullptr);

    // The child's own clock now hides the parent's for a single request, while ResolveAll gathers
    // one from each level and returns two.
    scene.Bind<IClock>().To<Clock>().AsSingle();
    EXPECT_EQ(scene.ResolveAll<IClock>().size(), 2u);
    EXPECT_NE(scene.Resolve<IClock>(), project.Resolve<IClock>());
}

TEST_F(DiContainerTest, ConditionalBindingsAreOnlySeenByTheirTarget) {
    DiContainer container;
    container.Bind<IStorage>().To<Storage>().AsSingle().WhenInjectedInto<NeedsStorage>();
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<NeedsStorage>().AsSingle();
    EXPECT_NE(container.Resolve<NeedsStorage>(), nullptr);
    // A direct request has no requesting class, so the condition does not hold and the binding
    // stays out of sight.
    EXPECT_EQ(container.TryResolve<IStorage>(), nullptr);
}

TEST_F(DiContainerTest, LifecycleFollowsBindingAndCreationOrder) {
    {
        DiContainer container;
        // Storage is bound first but needs the clock, so the clock is created first.
        container.BindInterfacesTo<Storage>().AsSingle();
        container.BindInterfacesTo<Clock>().AsSingle();
        container.Initialize();
        container.Tick();
        container.Dispose();
        // The second Dispose must add nothing to the trace, and neither may the container's
        // destructor at the end of this scope.
        container.Dispose();
    }
    // Initialization follows binding order, so Storage comes before Clock even though the clock
    // was created first. In disposal the storage goes before the clock it holds. One tick entry
    // appears, as Storage is not tickable.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Clock created", "Storage created", "Storage initialized", "Clock initialized",
                                        "Clock tick", "Storage disposed", "Clock disposed"}));
}

TEST_F(DiContainerTest, NonLazySinglesAreCreatedInBindingOrderWithTheirCallbacks) {
    DiContainer container;
    std::vector<std::string> created;
    container.Bind<IClock>().To<Clock>().AsSingle().NonLazy().OnInstantiated<Clock>(
        [&](const InjectContext&, Clock&) { created.push_back("clock ready"); });
    // This binding is lazy and gives no arguments for the int and string. ResolveRoots has to
    // leave it alone, since building it without them would fail.
    container.Bind<Consumer>().AsSingle();
    container.ResolveRoots();
    EXPECT_EQ(created, std::vector<std::string>{"clock ready"});
    EXPECT_EQ(trace, std::vector<std::string>{"Clock created"});
}

TEST_F(DiContainerTest, FromInstanceAndFromMethod) {
    DiContainer container;
    auto clock = std::make_shared<Clock>();
    container.Bind<IClock>().FromInstance(clock);
    int calls = 0;
    container.Bind<IStorage>()
        .FromMethod([&](const InjectContext& context) -> std::shared_ptr<Storage> {
            ++calls;
            EXPECT_TRUE(context.RequesterType.has_value());
            // The fallback type keeps this comparison well defined when no requester is present;
            // the check above does not end the test.
            EXPECT_EQ(Platform::Core::TypeName(context.RequesterType.value_or(typeid(void))),
                      Platform::Core::TypeName<NeedsStorage>());
            // The method builds the storage by hand, so it has to fetch the clock from the
            // container itself.
            return std::make_shared<Storage>(context.Container->Resolve<IClock>());
        })
        .AsTransient();
    container.Bind<NeedsStorage>().AsTransient();
    EXPECT_EQ(container.Resolve<IClock>(), clock);
    (void)container.Resolve<NeedsStorage>();
    (void)container.Resolve<NeedsStorage>();
    // Both bindings are transient, so each of the two requests builds a new consumer and calls the
    // method again.
    EXPECT_EQ(calls, 2);
}

TEST_F(DiContainerTest, AMethodWithNothingToGiveFailsARequiredRequestOnly) {
    DiContainer container;
    container.Bind<IClock>().FromMethod([](const InjectContext&) -> std::shared_ptr<Clock> { return nullptr; }).AsTransient();
    // The same null result is passed on by TryResolve but turned into an exception by Resolve.
    EXPECT_EQ(container.TryResolve<IClock>(), nullptr);
    try {
        (void)container.Resolve<IClock>();
        ADD_FAILURE() << "a required request got nothing";
    } catch (const DiException& error) {
        EXPECT_NE(std::string(error.what()).find("produced no object"), std::string::npos);
    }
}

TEST_F(DiContainerTest, ErrorsNameTheMissingAndTheRequestingType) {
    DiContainer container;
    container.Bind<NeedsStorage>().AsSingle();
    try {
        (void)container.Resolve<NeedsStorage>();
        FAIL();
    } catch (const DiException& e) {
        const std::string message = e.what();
        // The message has to name both ends: the contract without a binding and the class that
        // asked for it.
        EXPECT_NE(message.find("IStorage"), std::string::npos) << message;
        EXPECT_NE(message.find("NeedsStorage"), std::string::npos) << message;
    }
    // A failed build leaves nothing half made: binding the dependency afterwards works.
    container.Bind<IStorage>().To<Storage>().AsSingle();
    container.Bind<IClock>().To<Clock>().AsSingle();
    // NeedsStorage is a single binding whose first build failed. The retry works because that
    // failure was not kept as its instance.
    EXPECT_NE(container.Resolve<NeedsStorage>(), nullptr);
}

TEST_F(DiContainerTest, CyclesAreReportedWithTheObjectGraph) {
    DiContainer container;
    container.Bind<CycleA>().AsSingle();
    container.Bind<CycleB>().AsSingle();
    try {
        (void)container.Resolve<CycleA>();
        FAIL();
    } catch (const DiException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("circular"), std::string::npos) << message;
        // The text shows the path of requests, starting from the class that was asked for first.
        EXPECT_NE(message.find("CycleA -> "), std::string::npos) << message;
    }
}

TEST_F(DiContainerTest, AmbiguousSingleResolutionIsAnError) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<IClock>().To<Clock>().AsTransient();
    // Two bindings fit the contract and neither is preferred, so a request for one object fails,
    // while a request for all returns both.
    EXPECT_THROW((void)container.Resolve<IClock>(), DiException);
    EXPECT_EQ(container.ResolveAll<IClock>().size(), 2u);
}

TEST_F(DiContainerTest, TheContainerResolvesItself) {
    DiContainer container;
    // The container is a local variable here, so the shared pointer it hands out must not delete
    // it.
    EXPECT_EQ(container.Resolve<DiContainer>().get(), &container);
}

namespace {
// Takes one dependency from the container and two values from the caller. The string and int must
// be listed in the same order as the factory's arguments.
class Item {
public:
    using Inject = Types<IClock, Arg<std::string>, Arg<int>>;
    Item(std::shared_ptr<IClock> clock, std::string name, int count)
        : clock(std::move(clock)), name(std::move(name)), count(count) {}
    std::shared_ptr<IClock> clock;
    std::string name;
    int count;
};
} // namespace

TEST_F(DiContainerTest, FactoriesBuildWithRunTimeArguments) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    BindFactory<Item, std::string, int>(container);
    auto factory = container.Resolve<PlaceholderFactory<Item, std::string, int>>();
    auto a = factory->Create("apple", 2);
    auto b = factory->Create("berry", 3);
    EXPECT_EQ(a->name, "apple");
    EXPECT_EQ(b->count, 3);
    // The arguments differ per call, but the clock is a single binding, so both items share it.
    EXPECT_EQ(a->clock, b->clock);

    DiContainer custom;
    // The method replaces the usual construction. This container binds no clock, and none is
    // needed, because the method passes null for it.
    BindFactory<Item, std::string, int>(custom).FromMethod([](DiContainer&, std::string name, int count) {
        return std::make_shared<Item>(nullptr, name + "!", count * 10);
    });
    // The changed values prove that the method ran: "x" becomes "x!" and 1 becomes 10.
    auto made = custom.Resolve<PlaceholderFactory<Item, std::string, int>>()->Create("x", 1);
    EXPECT_EQ(made->name, "x!");
    EXPECT_EQ(made->count, 10);
}
