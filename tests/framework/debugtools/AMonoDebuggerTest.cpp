/*
 * Checks debugger components that publish actions and values as rows on a shared debug panel. A
 * component adds its options when it starts, keeps its own list of them, and takes them off the
 * panel when it is destroyed. The panel is a single instance that the fixture creates and
 * destroys, and log capture counts the errors that mistakes produce. The last test covers typed
 * debuggers, which get their services and model from a container.
 */
#include "framework/debugtools/AMonoDebugger.h"

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::DebugTools;
using namespace Platform::Engine;
using Platform::Core::ConsoleLevel;
using Platform::DebugPanel::DebugPanel;
using Platform::DebugPanel::OptionType;
using Platform::DebugPanel::OptionValue;

namespace {

// The numbers are fixed because the panel passes enum values as ints: setting 1 must give Storm.
enum class Mode { Calm = 0, Storm = 1 };

// A debugger with one option of each kind. The using lines make the base's methods public here, so
// that tests can call them directly.
class ProbeDebugger final : public ComponentT<ProbeDebugger, AMonoDebugger> {
public:
    std::string OptionCategory() const override { return "Probe"; }

    using AMonoDebugger::AddOption;
    using AMonoDebugger::OnPropertyChanged;
    using AMonoDebugger::RemoveOption;

    void Reset() { ++resets; }
    int Energy() const { return energy; }
    void SetEnergy(int value) { energy = value; }
    int Level() const { return 4; }

    int resets = 0;
    int energy = 5;
    bool flag = false;
    Mode mode = Mode::Calm;

protected:
    // The options exist only once the engine has run this, so a test must step a frame before it
    // looks for them.
    void Start() override {
        AMonoDebugger::Start();
        FG_DEBUG_ACTION(&ProbeDebugger::Reset);
        // The last argument decides the place on the panel: rows without one come first, then Flag
        // with 1, then Energy with 2.
        FG_DEBUG_VALUE(&ProbeDebugger::Energy, &ProbeDebugger::SetEnergy, 2);
        // A null setter makes the row read-only.
        FG_DEBUG_VALUE(&ProbeDebugger::Level, nullptr);
        AddOption<bool>([this] { return flag; }, [this](bool value) { flag = value; }, "Flag", 1);
        AddOption<Mode>([this] { return mode; }, [this](Mode value) { mode = value; }, {{"Calm", 0}, {"Storm", 1}},
                        "Mode");
        // Empty callbacks and getters add nothing.
        AddOption(Action{}, "NoAction");
        // Without a getter there is no value to show, so the option is skipped without an error.
        AddOption<bool>({}, {}, "NoGetter");
    }
};

std::vector<std::string> Names(const std::vector<DebugPanel::OptionPtr>& options) {
    std::vector<std::string> names;
    for (const auto& option : options) {
        names.push_back(option->Category() + "/" + option->Name());
    }
    return names;
}

class DebuggerTest : public Platform::Testing::EngineTest {
protected:
    // Runs after the members are built, so the log capture is already in place when the panel is
    // created. In the same way, the destructor removes the panel while the capture still listens.
    DebuggerTest() { DebugPanel::Create(); }
    ~DebuggerTest() override { DebugPanel::Destroy(); }

    // Creates the component and runs one frame, in which its Start adds the options. The reference
    // is valid until the test destroys the object.
    ProbeDebugger& StartProbe() {
        auto& probe = GameObject::Create("Probe").AddComponent<ProbeDebugger>();
        Step();
        return probe;
    }
    static DebugPanel& Panel() { return *DebugPanel::Instance(); }
    // Counts just the messages logged as errors under the Debug tag, so other output does not
    // disturb the numbers.
    std::size_t Errors(const std::string& text) const { return capture.Count(ConsoleLevel::Error, "[Debug] " + text); }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture capture;
};

} // namespace

TEST_F(DebuggerTest, OptionsAreAddedOnStartAndLiveAsLongAsTheirComponent) {
    auto& probe = StartProbe();
    // Follows panel order, not the order of the calls in Start: Energy was added second but is
    // listed last.
    EXPECT_EQ(Names(Panel().Options()),
              (std::vector<std::string>{"Probe/Reset", "Probe/Level", "Probe/Mode", "Probe/Flag", "Probe/Energy"}));

    auto reset = Panel().FindOption("Reset", "Probe");
    ASSERT_NE(reset, nullptr);
    reset->Invoke();
    EXPECT_EQ(probe.resets, 1);

    auto energy = Panel().FindOption("Energy", "Probe");
    EXPECT_EQ(energy->Type(), OptionType::Int);
    // The value goes through SetEnergy into the component, which the next line reads directly.
    EXPECT_TRUE(energy->TrySetValue(OptionValue(7)));
    EXPECT_EQ(probe.energy, 7);
    EXPECT_TRUE(Panel().FindOption("Level", "Probe")->IsReadOnly());
    EXPECT_EQ(Panel().FindOption("Level", "Probe")->GetValue(), OptionValue(4));
    EXPECT_TRUE(Panel().FindOption("Mode", "Probe")->TrySetValue(OptionValue(1)));
    EXPECT_EQ(probe.mode, Mode::Storm);

    Destroy(probe.GetGameObject());
    // The rows are looked at after this step, when the destroyed component has taken its options
    // off the panel.
    Step();
    EXPECT_EQ(Panel().OptionCount(), 0u);
    EXPECT_EQ(capture.Count(ConsoleLevel::Error), 0u);
}

TEST_F(DebuggerTest, MistakesAreLoggedOnDebugAndOtherwiseIgnored) {
    auto& probe = StartProbe();
    const auto shown = Panel().OptionCount();

    // The name is already in use, so the new empty action is refused with an error and the row
    // keeps calling Reset on the probe.
    probe.AddOption([] {}, "Reset");
    EXPECT_EQ(Errors("Failed to add debug option: Reset"), 1u);
    EXPECT_EQ(Panel().OptionCount(), shown);
    Panel().FindOption("Reset", "Probe")->Invoke();
    EXPECT_EQ(probe.resets, 1) << "the first definition stays";

    probe.RemoveOption("Ghost");
    EXPECT_EQ(Errors("Failed to find debug option: Ghost"), 1u);

    // The panel lost rows behind the component's back.
    Panel().RemoveOption("Flag", "Probe");
    Panel().RemoveOption("Energy", "Probe");
    // The panel has no such row any more, which is logged, but the component still drops Flag from
    // its own list. Otherwise destruction would try it again and log a second error.
    probe.RemoveOption("Flag");
    EXPECT_EQ(Errors("Failed to remove debug option: Flag"), 1u);
    EXPECT_FALSE(probe.Options().contains("Flag"));

    Destroy(probe.GetGameObject());
    Step();
    // Energy was still in the component's list, so cleaning up on destruction runs into the
    // missing row.
    EXPECT_EQ(Errors("Failed to remove debug option: Energy"), 1u);
    // One error each for the duplicate Reset, the unknown Ghost, and the lost rows Flag and
    // Energy.
    EXPECT_EQ(capture.Count(ConsoleLevel::Error), 4u);
    EXPECT_EQ(Panel().OptionCount(), 0u);
}

TEST_F(DebuggerTest, ASecondCopyCannotTakeOverTheRowsOfTheFirst) {
    auto& first = StartProbe();
    auto& second = StartProbe();
    EXPECT_EQ(Errors("Failed to add debug option: Reset"), 1u);
    // Both copies use the same category and names, so each add of the second one fails and its
    // list stays empty. That empty list is what keeps its destruction from removing the first
    // one's rows.
    EXPECT_TRUE(second.Options().empty());

    Destroy(second.GetGameObject());
    Step();
    // The row must still be there and still lead to the first component.
    Panel().FindOption("Reset", "Probe")->Invoke();
    EXPECT_EQ(first.resets, 1);
    EXPECT_EQ(capture.Count(ConsoleLevel::Error, "Failed to remove"), 0u);
}

TEST_F(DebuggerTest, WithoutAPanelNothingHappens) {
    // The panel must be gone before the probe starts, so that Start finds none. The fixture's
    // destructor calls Destroy again later, with no panel left.
    DebugPanel::Destroy();
    auto& probe = StartProbe();
    EXPECT_TRUE(probe.Options().empty());
    // With a panel this would log an error, as an earlier test shows; without one it is passed
    // over silently.
    probe.RemoveOption("Ghost");
    probe.OnPropertyChanged("Energy");
    Destroy(probe.GetGameObject());
    Step();
    EXPECT_EQ(capture.Count(ConsoleLevel::Error), 0u);
}

TEST_F(DebuggerTest, PropertyChangedReachesListenersAndRefreshesThePanelRow) {
    auto& probe = StartProbe();
    std::vector<std::string> heard;
    std::vector<std::string> refreshed;
    auto listening = probe.PropertyChanged.Subscribe([&](AMonoDebugger& sender, const std::string& name) {
        EXPECT_EQ(&sender, &probe);
        heard.push_back(name);
    });
    auto refreshing =
        Panel().OptionRefreshRequested.Subscribe([&](const std::string& name) { refreshed.push_back(name); });

    probe.OnPropertyChanged("Energy");
    // Listeners hear about any name, but the panel is asked to refresh only rows that the
    // component has added, so this one does not reach it.
    probe.OnPropertyChanged("NotAnOption");
    EXPECT_EQ(heard, (std::vector<std::string>{"Energy", "NotAnOption"}));
    EXPECT_EQ(refreshed, std::vector<std::string>{"Energy"});
}

namespace {

// Empty on purpose: the two types serve only as keys in the container, and the test compares
// pointers, not content.
class ScoreService {};
class ScoreModel {};

class ScoreServiceDebugger final : public ComponentT<ScoreServiceDebugger, AServiceMonoDebugger<ScoreService>> {};
class ScoreModelDebugger final : public ComponentT<ScoreModelDebugger, AServiceMonoDebugger<ScoreService, ScoreModel>> {
};

} // namespace

TEST_F(DebuggerTest, TypedDebuggersReceiveTheViewsServicesTheirServiceAndTheirModel) {
    Platform::Di::DiContainer container;
    auto analytics = std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>();
    auto service = std::make_shared<ScoreService>();
    auto model = std::make_shared<ScoreModel>();
    container.Bind<Quillmoor::Fablegrove::Analytics::IAnalyticsService>().FromInstance(analytics);
    container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
    container.Bind<ScoreService>().FromInstance(service);
    container.Bind<ScoreModel>().FromInstance(model);
    // Built on the container after the bindings are in place, so the components created below can
    // be given what they need.
    Platform::Di::Instantiator instantiator(container);

    auto& solo = instantiator.InstantiateComponent<ScoreServiceDebugger>(GameObject::Create("Solo"));
    // Comparing shared pointers proves that the component got the very instance that was bound,
    // not a new one of the same type.
    EXPECT_EQ(solo.Service(), service);
    EXPECT_EQ(solo.AnalyticsService(), analytics);

    // With a second type argument the debugger also receives the model, next to the same service
    // and analytics as before.
    auto& both = instantiator.InstantiateComponent<ScoreModelDebugger>(GameObject::Create("Both"));
    EXPECT_EQ(both.AnalyticsService(), analytics);
    EXPECT_EQ(both.Service(), service);
    EXPECT_EQ(both.Model(), model);
}
