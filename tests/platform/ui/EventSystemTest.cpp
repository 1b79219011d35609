/*
 * Feeds pointer input to an event system and compares the order of the events that reach the
 * objects. Probes on the boxes write "name:Event" to a shared trace, and TakeTrace returns and
 * empties it, leaving out the events passed to it, so each check sees what came since the last
 * one. Press, MoveTo and Release take effect in the next Step; Click, Drag and LongPress play a
 * whole gesture in one call. Later tests cover what decides a click: drag distance, hold time, a
 * second finger and the time between taps.
 */
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/MousePointerInput.h"
#include "platform/ui/MultiTouchSwitch.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using Platform::Testing::PointerProbe;
using Platform::Testing::UiTrace;
using ::testing::ElementsAre;

class EventSystemTest : public Platform::Testing::UiTest {
protected:
    EventSystemTest() : canvas(MakeCanvas("Canvas")) {}

    GameObject& canvas;
};

TEST_F(EventSystemTest, ATapEntersPressesReleasesClicksAndLeavesInThatOrder) {
    auto& button = MakeBox(canvas, "button", {100, 100, 200, 100});
    Probe(button);

    input->Click({150, 150});

    EXPECT_THAT(TakeTrace(), ElementsAre("button:Enter", "button:Down", "button:Up", "button:Click", "button:Exit"));
}

TEST_F(EventSystemTest, PressEventsGoToTheNearestHandlerUpTheHierarchy) {
    auto& button = MakeBox(canvas, "button", {100, 100, 200, 100});
    Probe(button);
    // The label has no probe, so its presses must climb to the button and give the same trace as a
    // direct hit.
    MakeBox(button, "label", {10, 10, 50, 50});

    input->Click({120, 120});

    EXPECT_THAT(TakeTrace(), ElementsAre("button:Enter", "button:Down", "button:Up", "button:Click", "button:Exit"));
}

TEST_F(EventSystemTest, SlidingOffBeforeTheReleaseExitsAndGivesNoClick) {
    auto& button = MakeBox(canvas, "button", {100, 100, 200, 100});
    Probe(button);

    input->Press(0, {150, 150});
    Step();
    // The button ends at y = 200, so 400 is outside it. The exit comes at once, although the
    // pointer is still pressed.
    input->MoveTo(0, {150, 400});
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("button:Enter", "button:Down", "button:Exit"));

    input->Release(0);
    Step();
    // The release happens off the button, so an Up arrives without a Click.
    EXPECT_THAT(TakeTrace(), ElementsAre("button:Up")) << "the up still goes to the pressed object";
}

TEST_F(EventSystemTest, MovingBetweenChildrenExitsAndEntersOnlyBelowTheirCommonParent) {
    auto& panel = MakeBox(canvas, "panel", {0, 0, 400, 400});
    auto& left = MakeBox(panel, "left", {0, 0, 200, 400});
    auto& right = MakeBox(panel, "right", {200, 0, 200, 400});
    Probe(panel);
    Probe(left);
    Probe(right);

    // This pointer is moved but not pressed, so the trace holds enters and exits alone.
    input->MoveTo(-1, {100, 100});
    Step();
    // Enter runs from the innermost object outwards.
    EXPECT_THAT(TakeTrace(), ElementsAre("left:Enter", "panel:Enter"));
    input->MoveTo(-1, {300, 100});
    Step();
    // The panel is the parent of both boxes and stays entered, so it gets neither event. It exits
    // in the last move, when the pointer leaves it too.
    EXPECT_THAT(TakeTrace(), ElementsAre("left:Exit", "right:Enter"));
    input->MoveTo(-1, {700, 100});
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("right:Exit", "panel:Exit"));
}

TEST_F(EventSystemTest, DragAndDropDropsOnTheTargetBeforeEndingTheDragOnTheSource) {
    auto& source = MakeBox(canvas, "source", {100, 100, 100, 100});
    auto& target = MakeBox(canvas, "target", {500, 100, 100, 100});
    auto& sourceProbe = DragTarget(source);
    auto& targetProbe = DragTarget(target);
    GameObject* dropped = nullptr;
    Vector3 dropPoint;
    // The drop arrives while the source is still recorded as the dragged object, which lets the
    // target learn what was dropped on it. That is why the drop must come before the end of the
    // drag.
    targetProbe.onEvent = [&](const std::string& event, PointerEventData& data) {
        if (event == "Drop") {
            dropped = data.PointerDrag.Get();
            dropPoint = data.PointerCurrentRaycast.WorldPosition;
        }
    };
    int drags = 0;
    sourceProbe.onEvent = [&drags](const std::string& event, PointerEventData& data) {
        if (event == "Drag") {
            ++drags;
            EXPECT_TRUE(data.Dragging);
        }
    };

    // Ten moves give ten Drag events. They are counted by the handler and left out of the trace,
    // which stays readable.
    input->Drag({150, 150}, {550, 150}, 10);

    // There is no Click: the press was on the source and the release over the target.
    EXPECT_THAT(TakeTrace({"Drag"}),
                ElementsAre("source:Enter", "source:Down", "source:InitDrag", "source:BeginDrag", "source:Exit",
                            "target:Enter", "source:Up", "target:Drop", "source:EndDrag", "target:Exit"));
    EXPECT_EQ(drags, 10);
    EXPECT_EQ(dropped, &source);
    EXPECT_EQ(dropPoint, Vector3(550, 150, 0));
}

TEST_F(EventSystemTest, TheDragThresholdDecidesBetweenAClickAndADrag) {
    struct Case {
        float distance;
        bool drags;
    };
    // A distance of 9 is still no drag while 10 is one, so the threshold itself counts as a drag.
    for (const Case c : {Case{5.f, false}, Case{9.f, false}, Case{10.f, true}, Case{40.f, true}}) {
        SCOPED_TRACE(c.distance);
        auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
        DragTarget(box);

        // A single move covers the whole distance, so no intermediate position decides the
        // outcome.
        input->Drag({150, 150}, {150 + c.distance, 150}, 1);

        const auto events = TakeTrace();
        const bool began = std::find(events.begin(), events.end(), "box:BeginDrag") != events.end();
        const bool clicked = std::find(events.begin(), events.end(), "box:Click") != events.end();
        EXPECT_EQ(began, c.drags);
        // The box is both the pressed and the dragged object, so released over itself it still clicks.
        EXPECT_TRUE(clicked);
        // Removed at once, because the next pass puts a new box in the same place.
        DestroyImmediate(box);
    }
}

// The button takes the press, but the list is what gets dragged. When the drag begins the press is
// ended on the button, so the release has no pressed object left to click.
TEST_F(EventSystemTest, DraggingAParentTakesThePressFromTheChildSoItDoesNotClick) {
    auto& list = MakeBox(canvas, "list", {0, 0, 600, 600});
    DragTarget(list);
    auto& item = MakeBox(list, "item", {100, 100, 200, 100});
    auto& button = item.AddComponent<Button>();
    int clicks = 0;
    auto subscription = button.OnClick.Subscribe([&clicks] { ++clicks; });

    input->Drag({150, 150}, {150, 350}, 5);

    EXPECT_EQ(clicks, 0);
    // The list gets no Down or Up, since the button was the nearer handler. It does get the Drop,
    // being under the pointer at the release.
    EXPECT_THAT(TakeTrace({"Drag"}),
                ElementsAre("list:Enter", "list:InitDrag", "list:BeginDrag", "list:Drop", "list:EndDrag", "list:Exit"));
    EXPECT_FALSE(button.IsPointerDown()) << "the button got its up when the drag began";
}

// Fires after holding for a second, then makes the release raise no click.
class LongPressProbe : public ComponentT<LongPressProbe>, public IPointerDownHandler, public IPointerUpHandler {
public:
    int longPresses = 0;

    void OnPointerDown(PointerEventData& data) override {
        // The handler receives only a reference. Sharing ownership keeps the event data valid
        // across frames, so Update can change it while the press lasts.
        _held = data.shared_from_this();
        _pressedAt = Time::UnscaledTime();
    }
    // Letting go early drops the data before Update can fire, and the click stays allowed.
    void OnPointerUp(PointerEventData&) override { _held.reset(); }

protected:
    void Update() override {
        // Frame times added up as floats can end just below 1, so the small tolerance keeps a hold
        // of exactly one second from being missed.
        if (_held && Time::UnscaledTime() - _pressedAt >= 1.f - 1e-4f) {
            _held->EligibleForClick = false;
            // Forgetting the press makes it fire once per hold and not again in each later frame.
            _held.reset();
            ++longPresses;
        }
    }

private:
    std::shared_ptr<PointerEventData> _held;
    float _pressedAt = 0.f;
};

TEST_F(EventSystemTest, ALongPressTakesTheClickAwayAndAnEarlyReleaseKeepsIt) {
    struct Case {
        double holdSeconds;
        int longPresses;
        int clicks;
    };
    // A hold of 0.95 s is three frames short of a second, so it still ends in a click.
    for (const Case c : {Case{1.0, 1, 0}, Case{0.5, 0, 1}, Case{0.95, 0, 1}}) {
        SCOPED_TRACE(c.holdSeconds);
        auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
        // Probe and button sit on the same object and both receive the press, which lets the one
        // cancel the other's click.
        auto& probe = box.AddComponent<LongPressProbe>();
        int clicks = 0;
        auto subscription = box.AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });

        input->LongPress({150, 150}, c.holdSeconds);

        EXPECT_EQ(probe.longPresses, c.longPresses);
        EXPECT_EQ(clicks, c.clicks);
        DestroyImmediate(box);
    }
}

TEST_F(EventSystemTest, SeveralFingersPressSeveralObjectsUnlessMultiTouchIsOff) {
    auto& left = MakeBox(canvas, "left", {0, 0, 200, 200});
    auto& right = MakeBox(canvas, "right", {400, 0, 200, 200});
    Probe(left);
    Probe(right);

    // Both fingers go down in one frame and lift in one frame. Each finger's events stay together:
    // the first gets its Up and Click before the second gets its Up.
    input->Press(0, {100, 100});
    input->Press(1, {500, 100});
    Step();
    input->Release(0);
    input->Release(1);
    Step();
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}),
                ElementsAre("left:Down", "right:Down", "left:Up", "left:Click", "right:Up", "right:Click"));

    // The setting belongs to the fixture's engine, so it need not be put back for other tests.
    EventSystem::SetMultiTouchEnabled(false);
    input->Press(0, {100, 100});
    Step();
    input->Press(1, {500, 100});
    Step();
    // The second finger is now the one still down, yet it does not take over, and its own release
    // gives no event either.
    input->Release(0);
    Step();
    input->Release(1);
    Step();
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("left:Down", "left:Up", "left:Click"))
        << "the second finger stays ignored until it lifts, even after the first one lifted";

    // Once both have lifted, the finger that was ignored presses normally, since it is now the
    // first one down.
    input->Click({500, 100}, 1);
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("right:Down", "right:Up", "right:Click"));
}

// Over nothing at all too: the primary pointer is what a game following a finger reads.
TEST_F(EventSystemTest, ThePrimaryPointerIsTheEarliestPressStillHeld) {
    EXPECT_EQ(eventSystem->PrimaryPointer(), nullptr);
    input->Press(3, {100, 100});
    Step();
    // A later press with a lower id, so choosing by id would give a different answer from choosing
    // by time.
    input->Press(1, {500, 100});
    input->MoveTo(3, {150, 300});
    Step();
    ASSERT_NE(eventSystem->PrimaryPointer(), nullptr);
    EXPECT_EQ(eventSystem->PrimaryPointer()->PointerId, 3) << "pressed first, though its id is higher";
    // The pointer follows its moves after the press, so this is the new position and not where it
    // went down.
    EXPECT_EQ(eventSystem->PrimaryPointer()->Position, (Vector2{150, 300}));
    input->Release(3);
    Step();
    ASSERT_NE(eventSystem->PrimaryPointer(), nullptr);
    // When the first finger lifts, the role passes to the next press still held.
    EXPECT_EQ(eventSystem->PrimaryPointer()->PointerId, 1);
    input->Release(1);
    input->Press(2, {10, 10}, PointerButton::Right);
    Step();
    EXPECT_EQ(eventSystem->PrimaryPointer(), nullptr) << "a secondary button is no primary pointer";
}

TEST_F(EventSystemTest, TheMultiTouchSwitchBelongsToOneEngine) {
    EventSystem::SetMultiTouchEnabled(false);
    {
        // The static switch acts on the current engine, which is this one until the scope ends.
        Engine other;
        EXPECT_TRUE(EventSystem::MultiTouchEnabled()) << "a new engine starts with multi-touch on";
    }
    EXPECT_FALSE(EventSystem::MultiTouchEnabled()) << "the first engine keeps its own setting";
}

TEST_F(EventSystemTest, AMultiTouchSwitchComponentHoldsItsSettingWhileEnabled) {
    auto& screen = GameObject::Create("screen");
    auto& multiTouch = screen.AddComponent<MultiTouchSwitch>();
    // The component turns multi-touch off as soon as it is added, with no frame in between, and
    // disabling it below turns it on again just as directly.
    EXPECT_FALSE(EventSystem::MultiTouchEnabled());
    multiTouch.SetEnabled(false);
    EXPECT_TRUE(EventSystem::MultiTouchEnabled());
}

TEST_F(EventSystemTest, RepeatedTapsOnOneObjectCountUpWithinTheMultiClickTime) {
    auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
    std::vector<int> counts;
    Probe(box).onEvent = [&counts](const std::string& event, PointerEventData& data) {
        if (event == "Click") {
            counts.push_back(data.ClickCount);
        }
    };

    input->Click({150, 150});
    input->Click({150, 150});
    // Thirty frames, half a second, are longer than the multi-click time, so the third tap starts
    // again at 1.
    StepFrames(30);
    input->Click({150, 150});

    EXPECT_THAT(counts, ElementsAre(1, 2, 1));
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Platform::Testing::LogCapture log;
    auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
    Probe(box).onEvent = [](const std::string& event, PointerEventData&) {
        if (event == "Down") {
            throw std::runtime_error("broken handler");
        }
    };
    // A second probe on the same box. It must get the Down although the first probe throws on it.
    Probe(box);

    input->Click({150, 150});

    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "broken handler"), 1u);
    // The failing probe appears too, because it writes its trace before it calls onEvent. It also
    // goes on to receive Up and Click, so one exception does not end its part in the gesture.
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}),
                ElementsAre("box:Down", "box:Down", "box:Up", "box:Up", "box:Click", "box:Click"));
}

TEST_F(EventSystemTest, MouseInputFlipsWindowCoordinatesAndKeepsHoveringAfterARelease) {
    auto mouse = std::make_shared<MousePointerInput>();
    eventSystem->SetInput(mouse);
    auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
    Probe(box);
    // Window coordinates count down from the top edge while the UI counts up from the bottom, so y
    // = 150 is fed as height minus 150.
    const float top = static_cast<float>(Screen::Height());

    // Move, Down and Up are fed before a single Step, which must handle them in order and not keep
    // just the last.
    mouse->Feed(PointerPhase::Move, MousePointerInput::LeftButtonId, 150, top - 150);
    mouse->Feed(PointerPhase::Down, MousePointerInput::LeftButtonId, 150, top - 150);
    mouse->Feed(PointerPhase::Up, MousePointerInput::LeftButtonId, 150, top - 150);
    Step();
    // A mouse is still there after its button is released, so no Exit follows the Click, unlike
    // after a tap. Leave brings the Exit below.
    EXPECT_THAT(TakeTrace(), ElementsAre("box:Enter", "box:Down", "box:Up", "box:Click"));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(MousePointerInput::LeftButtonId));

    mouse->Feed(PointerPhase::Leave, MousePointerInput::LeftButtonId, 150, top - 150);
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("box:Exit"));
}

TEST_F(EventSystemTest, DisablingTheEventSystemEndsADragInProgress) {
    auto& box = MakeBox(canvas, "box", {100, 100, 200, 200});
    DragTarget(box);
    input->Press(0, {150, 150});
    Step();
    // A move of 100 is well over the drag threshold, so a drag is in progress. Its events so far
    // are then thrown away.
    input->MoveTo(0, {250, 150});
    Step();
    TakeTrace();

    eventSystem->SetEnabled(false);

    // The gesture is ended inside SetEnabled, without a Step. The pointer is still over the box,
    // yet there is no Drop or Click, so an interrupted drag does not count as a finished one.
    EXPECT_THAT(TakeTrace(), ElementsAre("box:Up", "box:EndDrag", "box:Exit"));
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

} // namespace
