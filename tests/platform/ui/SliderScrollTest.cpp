/*
 * Drives a slider and a scroll view with simulated presses, moves and drags, then checks their
 * values, the positions of the parts they move and the changes they report. Each fixture builds
 * its widget under a canvas with round sizes, so every expected number follows from pixel
 * distances. A step after each pointer action lets the widget react before it is read. The change
 * lists are cleared where a test's own setup has already reported values.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiFixture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

// The size is relative to the anchors: with anchors from zero to one, a zero size fills the
// parent, and the handle's {20, 0} adds 20 px to the width its anchors span.
RectTransform& MakeRect(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 sizeDelta, Vector2 pivot = Vector2::Half()) {
    auto& object = GameObject::Create<RectTransform>(name, parent);
    auto& rect = *object.GetRectTransform();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta(sizeDelta);
    rect.SetPivot(pivot);
    return rect;
}

// A slider 200 px wide from x 100 to 300 (y 500..520) with a 20 px handle and a fill.
class SliderTest : public Platform::Testing::UiTest {
protected:
    SliderTest() : canvas(MakeCanvas("canvas")), object(MakeBox(canvas, "slider", {100, 500, 200, 20})) {
        slider = &object.AddComponent<Slider>();
        auto& fillArea = MakeRect(object, "fillArea", Vector2::Zero(), Vector2::One(), Vector2::Zero());
        fill = &MakeRect(fillArea.GetGameObject(), "fill", Vector2::Zero(), Vector2::One(), Vector2::Zero());
        auto& handleArea = MakeRect(object, "handleArea", Vector2::Zero(), Vector2::One(), Vector2::Zero());
        handle = &MakeRect(handleArea.GetGameObject(), "handle", Vector2::Zero(), Vector2::One(), {20, 0});
        handle->GetGameObject().AddComponent<Platform::Render::Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Subscribed last, so nothing raised while the parts are wired up reaches the list.
        subscription = slider->OnValueChanged.Subscribe([this](float value) { values.push_back(value); });
    }

    float HandleCentreX() const { return handle->Position().x; }

    GameObject& canvas;
    GameObject& object;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
    // Declared after the list its callback fills, so it is destroyed first.
    Platform::Core::Subscription subscription;
};

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollowsThePointer) {
    EXPECT_FLOAT_EQ(HandleCentreX(), 100.f);

    // A press off the handle moves it there at once: (150 - 100) / 200 = 0.25.
    input->Press(0, {150, 510});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(HandleCentreX(), 150.f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    input->MoveTo(0, {250, 530});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f) << "only the slider's axis counts, and no drag threshold applies";
    // Far past the right end, so the value is clamped to 1. The release adds no further report.
    input->MoveTo(0, {900, 510});
    Step();
    input->Release(0);
    Step();

    EXPECT_THAT(values, ElementsAre(0.25f, 0.75f, 1.f));
}

TEST_F(SliderTest, PressingTheHandleKeepsTheGrabPointUnderThePointer) {
    slider->SetValue(0.75f);
    values.clear();

    // The handle's centre is at 100 + 0.75 x 200 = 250, so this press is 5 px right of it. That
    // offset is kept: moving to 205 puts the centre at 200, which is a value of 0.5.
    input->Press(0, {255, 510});
    Step();
    EXPECT_THAT(values, IsEmpty()) << "grabbing the handle does not move it";
    input->MoveTo(0, {205, 510});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(HandleCentreX(), 200.f);
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
    slider->SetMaxValue(10.f);
    slider->SetWholeNumbers(true);
    values.clear();

    slider->SetValue(3.4f);
    slider->SetValue(3.2f);
    slider->SetValue(12.f);
    // 0.26 of the range is 2.6, which rounds to 3. It is reported because the value was 10 before,
    // whereas 3.2 above rounds to the 3 already set and is silent.
    slider->SetNormalizedValue(0.26f);
    slider->SetValueWithoutNotify(7.f);
    EXPECT_THAT(values, ElementsAre(3.f, 10.f, 3.f));
    EXPECT_FLOAT_EQ(slider->Value(), 7.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);

    slider->SetDirection(SliderDirection::RightToLeft);
    // Measured from the right end: 300 - 0.7 x 200 = 160.
    EXPECT_FLOAT_EQ(HandleCentreX(), 160.f);
    // The handle covers 150..170 here, so the press lands on the track and the value jumps.
    input->Click({140, 510});
    EXPECT_FLOAT_EQ(slider->Value(), 8.f) << "right to left: 80% of the way from the right end";
}

// A 200 x 200 viewport at (400, 800) scrolling a 200 x 600 content vertically, the content's top at the
// viewport's top.
class ScrollRectTest : public Platform::Testing::UiTest {
protected:
    ScrollRectTest() : canvas(MakeCanvas("canvas")), viewport(MakeBox(canvas, "viewport", {400, 800, 200, 200})) {
        scroll = &viewport.AddComponent<ScrollRect>();
        // With sideways movement and gliding off, the content's position depends on the drag
        // alone. The inertia test turns gliding back on.
        scroll->Horizontal = false;
        scroll->Inertia = false;
        // Anchor and pivot are both at the top centre, so an anchored y of 0 means the tops line
        // up, and a larger y is the distance scrolled.
        content = &MakeRect(viewport, "content", {0.5f, 1}, {0.5f, 1}, {200, 600}, {0.5f, 1});
        content->GetGameObject().AddComponent<Platform::Render::Image>();
        scroll->SetContent(content);
        subscription = scroll->OnValueChanged.Subscribe([this](Vector2 position) { positions.push_back(position); });
    }

    GameObject& canvas;
    GameObject& viewport;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> positions;
    Platform::Core::Subscription subscription;
};

TEST_F(ScrollRectTest, DraggingScrollsTheContentByTheDistanceAfterTheDragThreshold) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
    // The content hangs from y 1000 down to 400, so this item covers 900..1000, where the drag
    // begins.
    auto& item = MakeBox(content->GetGameObject(), "item", {0, 500, 200, 100});
    int clicks = 0;
    auto clickSubscription = item.AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });

    // Diagonal: the horizontal part is ignored; the first 10 px only start the drag.
    input->Drag({500, 900}, {550, 1000}, 10);

    EXPECT_EQ(clicks, 0) << "scrolling takes the press from the item";
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 90));
    // The content can travel 600 - 200 = 400. Position 1 is the top, so 90 px scrolled leaves 310
    // of 400.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 310.f / 400.f);
    ASSERT_FALSE(positions.empty());
    EXPECT_THAT(positions.back().y, FloatNear(0.775f, 1e-5f));
    EXPECT_FALSE(scroll->IsDragging());

    // Zero is the bottom, with the whole 400 px scrolled.
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 400));
}

TEST_F(ScrollRectTest, PastTheEdgeClampedContentStopsAndElasticContentStretchesThenSpringsBack) {
    scroll->MovementType = ScrollMovementType::Clamped;
    // Pulling down at the top would open a gap above the content, so a clamped view does not move
    // at all.
    input->Drag({500, 990}, {500, 890}, 10);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 0));

    scroll->MovementType = ScrollMovementType::Elastic;
    // Pressed and moved by hand instead of with one drag call, so that the stretch can be measured
    // while the pointer is still down.
    input->Press(0, {500, 990});
    Step();
    for (int y = 980; y >= 890; y -= 10) {
        input->MoveTo(0, {500, static_cast<float>(y)});
        Step();
    }
    const float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, -10.f);
    EXPECT_GT(stretched, -90.f) << "less than the pointer moved";
    input->Release(0);
    // The return is gradual and ends close to the edge, hence the tolerances below.
    StepFrames(60);
    EXPECT_THAT(content->AnchoredPosition().y, FloatNear(0.f, 0.5f));
    EXPECT_THAT(scroll->VerticalNormalizedPosition(), FloatNear(1.f, 1e-4f));
}

TEST_F(ScrollRectTest, WithInertiaTheContentGlidesOnAndSlowsDown) {
    scroll->Inertia = true;
    // No edge may stop or pull back the content, so only the slowing down ends the glide.
    scroll->MovementType = ScrollMovementType::Unrestricted;
    input->Drag({500, 850}, {500, 950}, 5);
    const float released = content->AnchoredPosition().y;
    StepFrames(10);
    const float later = content->AnchoredPosition().y;
    EXPECT_GT(later, released);
    StepFrames(600);
    // An exact comparison: the velocity must come to a full stop, not just become very small.
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
}

} // namespace
