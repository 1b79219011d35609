#include "framework/customtime/TimedExecution.h"
#include "platform/core/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Text.h"
#include "presentation/dialogs/DialogTimerView.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Platform::Engine::GameObject;
using Quillmoor::Fablegrove::Dialogs::DialogTimerView;
using Quillmoor::Fablegrove::Testing::AddLabel;

// A timer on its own object; the label starts with the template's text "Soon".
class DialogTimerViewTest : public Platform::Testing::EngineTest {
protected:
    static void Tick() { Quillmoor::Fablegrove::CustomTime::TimedExecution::OneSecondTicked().Raise(); }
    // Ten minutes ahead on the local clock, with half a second to spare for the time the test takes.
    static DateTime TenMinutesAhead() {
        return DateTime::Now() + TimeSpan::FromMinutes(10) + TimeSpan::FromMilliseconds(500);
    }

    GameObject& object = GameObject::Create("Timer");
    Platform::Render::Text& label = AddLabel(object, "Label", "Soon");
    DialogTimerView& timer = [this]() -> DialogTimerView& {
        auto& view = object.AddComponent<DialogTimerView>();
        view.TimerLabel = &label;
        return view;
    }();
};

TEST_F(DialogTimerViewTest, CountsDownOnTheDevicesLocalClockInAnyZone) {
    Step();
    for (const char* zone : {"UTC0", "FGE-13", "FGW+11"}) {
        SCOPED_TRACE(zone);
        Platform::Testing::ScopedTimeZone inZone(zone);
        timer.SetEndTime(TenMinutesAhead());
        EXPECT_EQ(label.Value, "00:10:00");
        // Past its end it shows the template's own text, not the last count.
        timer.SetEndTime(DateTime::Now() - TimeSpan::FromSeconds(1));
        EXPECT_EQ(label.Value, "Soon");
    }
}

TEST_F(DialogTimerViewTest, RedrawsOnTheTickOnlyWhileActiveAndStarted) {
    Platform::Testing::ScopedTimeZone inZone("FGE-13");
    timer.SetTimerActive(true);
    timer.SetEndTime(TenMinutesAhead());
    label.Value = "stale";
    Tick();
    EXPECT_EQ(label.Value, "stale") << "not started yet";

    Step(); // started: an active timer subscribes
    Tick();
    EXPECT_EQ(label.Value, "00:10:00");

    timer.SetTimerActive(false);
    label.Value = "stale";
    Tick();
    EXPECT_EQ(label.Value, "stale");

    // Deactivating forgot the end time, so an active timer now shows the template's text at once.
    timer.SetTimerActive(true);
    EXPECT_EQ(label.Value, "Soon");

    timer.SetEndTime(TenMinutesAhead());
    timer.SetTimerActive(true);
    Platform::Engine::Destroy(object);
    Step();
    Tick(); // a destroyed timer has let go of the tick
}

} // namespace
