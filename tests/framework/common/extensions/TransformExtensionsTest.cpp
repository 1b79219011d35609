/*
 * Checks single-coordinate setters, the conversion of a rectangle between two transforms, and
 * scrolling a list until a chosen child is in view. The scrolling tests build on the fixture of
 * the first ones: MakeRect creates the rectangles, Build arranges them as content inside a
 * viewport, and the content's local position shows the result. The rectangle conversion serves
 * there as an independent check of where the content ended up.
 */
#include "framework/common/extensions/TransformExtensions.h"

#include "framework/common/extensions/ScrollRectExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;

class TransformExtensionsTest : public Platform::Testing::EngineTest {
protected:
    RectTransform& MakeRect(const char* name, Transform* parent, Vector2 size, Vector2 pivot = {0.f, 0.f},
                            Vector2 anchor = {0.5f, 0.5f}) {
        auto& rect = *GameObject::Create<RectTransform>(name, parent).GetRectTransform();
        // Both anchors sit on one point, so the rect does not stretch with its parent and its size
        // delta is its size.
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        return rect;
    }
};

TEST_F(TransformExtensionsTest, EachSetterChangesOneCoordinate) {
    auto& parent = GameObject::Create("parent").GetTransform();
    // The offset makes world and local x differ. Writing 150 to the local x by mistake would put
    // the child at world x 250, not 150.
    parent.SetPosition({100.f, 0.f, 0.f});
    auto& t = GameObject::Create("t", &parent).GetTransform();
    t.SetLocalPosition({1.f, 2.f, 3.f});
    TransformExtensions::SetPositionX(t, 150.f);
    EXPECT_EQ(t.Position(), (Vector3{150.f, 2.f, 3.f}));
    TransformExtensions::SetPositionY(t, 7.f);
    TransformExtensions::SetPositionZ(t, 9.f);
    EXPECT_EQ(t.Position(), (Vector3{150.f, 7.f, 9.f}));
    // The local setters are checked on the local position, where the parent's offset of 100 must
    // not appear.
    TransformExtensions::SetLocalPositionX(t, 0.f);
    TransformExtensions::SetLocalPositionY(t, -1.f);
    TransformExtensions::SetLocalPositionZ(t, -2.f);
    EXPECT_EQ(t.LocalPosition(), (Vector3{0.f, -1.f, -2.f}));

    auto& rect = MakeRect("rect", nullptr, {10.f, 20.f});
    rect.SetAnchoredPosition({1.f, 2.f});
    TransformExtensions::SetAnchoredPositionX(rect, 5.f);
    TransformExtensions::SetAnchoredPositionY(rect, 6.f);
    TransformExtensions::SetSizeDeltaX(rect, 30.f);
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{5.f, 6.f}));
    // Only the width has been set so far, so the height must still be 20.
    EXPECT_EQ(rect.SizeDelta(), (Vector2{30.f, 20.f}));
    TransformExtensions::SetSizeDeltaY(rect, 40.f);
    EXPECT_EQ(rect.SizeDelta(), (Vector2{30.f, 40.f}));
}

TEST_F(TransformExtensionsTest, ARectInAnotherRectsSpace) {
    auto& root = MakeRect("root", nullptr, {0.f, 0.f});
    auto& to = MakeRect("to", &root, {100.f, 100.f});
    to.SetAnchoredPosition({10.f, 20.f});
    to.SetLocalScale({2.f, 2.f, 1.f});
    auto& from = MakeRect("from", &root, {40.f, 30.f}, {0.5f, 0.5f});
    from.SetAnchoredPosition({50.f, 60.f});
    // from spans x 30..70, y 45..75 in root space; in to's space (origin 10,20, scale 2) that is
    // x 10..30, y 12.5..27.5.
    EXPECT_EQ(TransformExtensions::TransformRectFromTo(from, to), (Rect{10.f, 12.5f, 20.f, 15.f}));
    // Converting a rect into its own space changes nothing, even with a scale of 2.
    EXPECT_EQ(TransformExtensions::TransformRectFromTo(to, to), to.GetRect());

    // This object is made without a RectTransform. On either side of the conversion that gives an
    // empty rect instead of a failure.
    auto& plain = GameObject::Create("plain").GetTransform();
    EXPECT_EQ(TransformExtensions::TransformRectFromTo(plain, to), Rect{});
    EXPECT_EQ(TransformExtensions::TransformRectFromTo(from, plain), Rect{});
}

// A horizontal list: a viewport of `viewportWidth` showing four 100-wide items laid side by side.
class BringChildIntoViewTest : public TransformExtensionsTest {
protected:
    // Must run before the members below are used, as they are null or empty until then. Viewport
    // and content have their pivot at the lower left corner, so content starts at local x 0 and a
    // negative x shows items further right.
    void Build(float viewportWidth, int items) {
        auto& object = GameObject::Create<RectTransform>("scroll");
        scroll = &object.AddComponent<Platform::Ui::ScrollRect>();
        viewport = &MakeRect("viewport", &object.GetTransform(), {viewportWidth, 50.f});
        content = &MakeRect("content", viewport, {100.f * static_cast<float>(items), 50.f}, {0.f, 0.f}, {0.f, 0.f});
        for (int i = 0; i < items; ++i) {
            auto& item = MakeRect("item", content, {100.f, 50.f}, {0.f, 0.f}, {0.f, 0.f});
            item.SetAnchoredPosition({100.f * static_cast<float>(i), 0.f});
            children.push_back(&item);
        }
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
    }

    Platform::Ui::ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    // In list order, so the child at index i starts at x = 100 * i inside the content.
    std::vector<RectTransform*> children;
};

TEST_F(BringChildIntoViewTest, TheChildComesToTheViewportOriginUnlessThatLeavesEmptySpace) {
    Build(150.f, 4);
    ScrollRectExtensions::BringChildIntoView(scroll, children[1]);
    // Child 1 starts at 100, so the content moves by -100. Its right edge is then at 400 - 100 =
    // 300, still beyond the 150-wide viewport, and no correction is needed.
    EXPECT_EQ(content->LocalPosition(), (Vector3{-100.f, 0.f, 0.f}));

    ScrollRectExtensions::BringChildIntoView(scroll, children[3]);
    // Child 3 alone would ask for -300, which puts the content's right edge at 100 and leaves 50
    // of the viewport empty. The move is limited to 150 - 400 = -250.
    EXPECT_EQ(content->LocalPosition(), (Vector3{-250.f, 0.f, 0.f})) << "the far edge stops on the viewport's edge";
    const auto shown = TransformExtensions::TransformRectFromTo(*content, *viewport);
    EXPECT_FLOAT_EQ(shown.XMax(), viewport->GetRect().XMax());

    ScrollRectExtensions::BringChildIntoView(scroll, children[0]);
    EXPECT_EQ(content->LocalPosition(), Vector3::Zero());
}

TEST_F(BringChildIntoViewTest, ContentNarrowerThanTheViewportIsPulledToItsFarEdge) {
    Build(250.f, 2);
    ScrollRectExtensions::BringChildIntoView(scroll, children[0]);
    // The content is 200 wide in a viewport of 250. At x 0 its right edge would fall 50 short, so
    // the same edge rule moves it right by 50 and the gap is on the left.
    EXPECT_EQ(content->LocalPosition(), (Vector3{50.f, 0.f, 0.f}));
    // A null scroll rect or a null child is accepted; these two calls only have to return.
    ScrollRectExtensions::BringChildIntoView(nullptr, children[0]);
    ScrollRectExtensions::BringChildIntoView(scroll, nullptr);
}

} // namespace
