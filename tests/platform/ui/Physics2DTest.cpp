/*
 * Checks 2D colliders in two ways: direct point and circle queries, and the enter and exit events
 * raised when a trigger overlaps another collider. The query test places one box and one circle
 * with known world shapes and probes just inside and just outside their edges. The trigger tests
 * put a recorder on both objects, move or disable one of them, step, and read the shared trace.
 * Taking the trace empties it, so each expectation covers only what happened since the last take.
 */
#include "platform/ui/Physics2D.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/CircleCollider2D.h"
#include "platform/ui/ITriggerHandler2D.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class Physics2DTest : public Platform::Testing::EngineTest {};

TEST_F(Physics2DTest, PointAndCircleQueriesFollowOffsetRotationAndScale) {
    auto& box = GameObject::Create("box");
    box.GetTransform().SetPosition({10, 0, 0});
    box.GetTransform().SetRotation(90.f);
    box.GetTransform().SetLocalScale({2, 1, 1});
    auto& boxCollider = box.AddComponent<BoxCollider2D>();
    boxCollider.Size = {2, 1};
    // The offset is scaled before it is rotated: 1 x 2 along the box's own x ends up 2 above its
    // position, so the centre is (10, 2).
    boxCollider.Offset = {1, 0};
    // Scaled by 2 along its own x, which the rotation turns to world y: the box spans x 9.5..10.5, y 0..4.
    auto& circle = GameObject::Create("circle");
    circle.GetTransform().SetPosition({-5, 0, 0});
    circle.GetTransform().SetLocalScale({1, 3, 1});
    auto& circleCollider = circle.AddComponent<CircleCollider2D>();
    circleCollider.Radius = 1.f;
    // The y scale of 3 applies to the offset as well, which lifts the centre from 0 to 3.
    circleCollider.Offset = {0, 1};
    // Centre (-5, 3), radius 3 (the larger scale).

    struct Case {
        Vector2 point;
        Collider2D* expected;
    };
    for (const Case c : {Case{{10, 3.9f}, &boxCollider}, Case{{10, -0.1f}, nullptr}, Case{{10.6f, 2}, nullptr},
                         Case{{-5, 5.9f}, &circleCollider}, Case{{-5, -0.1f}, nullptr},
                         Case{{-2.1f, 3}, &circleCollider}, Case{{0, 0}, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.expected);
    }

    // The box's nearest edge is at x 9.5, which is 1.5 from this centre, so the two radii fall on
    // either side of the limit.
    EXPECT_EQ(Physics2D::OverlapCircle({8, 2}, 1.6f), &boxCollider);
    EXPECT_EQ(Physics2D::OverlapCircle({8, 2}, 1.4f), nullptr);
    // The order of the results is left open here. The box is 6.5 away and the circle's rim about
    // 5.1, both within 8.
    EXPECT_THAT(Physics2D::OverlapCircleAll({3, 2}, 8.f), UnorderedElementsAre(&boxCollider, &circleCollider));
    box.SetLayer(3);
    // Clearing bit 3 of the mask leaves out the box's layer and keeps the others.
    EXPECT_THAT(Physics2D::OverlapCircleAll({3, 2}, 8.f, ~(1 << 3)), ElementsAre(&circleCollider));
}

using Trace = std::vector<std::string>;

class TriggerRecorder : public ComponentT<TriggerRecorder>, public ITriggerHandler2D {
public:
    TriggerRecorder() = default;
    explicit TriggerRecorder(Trace* trace) : _trace(trace) {}

    void OnTriggerEnter2D(Collider2D& other) override { Record("enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("exit", other); }

private:
    // Entries read owner, event, other, as in "zone enter ball". A recorder built without a trace
    // stays silent.
    void Record(const char* what, Collider2D& other) {
        if (_trace) {
            _trace->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
        }
    }

    Trace* _trace = nullptr;
};

// A base class listed before EngineTest is constructed first and destroyed last, so a recorder
// called while EngineTest tears down still points at a live vector.
struct TraceOwner {
    Trace trace;
};

class Trigger2DTest : protected TraceOwner, public Platform::Testing::EngineTest {
protected:
    // The ball starts 5 away from the zone, out of contact, so that the first step raises nothing.
    Trigger2DTest() {
        zone.AddComponent<BoxCollider2D>().IsTrigger = true;
        zone.AddComponent<TriggerRecorder>(&trace);
        ball.GetTransform().SetPosition({5, 0, 0});
        ball.AddComponent<CircleCollider2D>();
        ball.AddComponent<TriggerRecorder>(&trace);
    }

    Trace Take() { return std::exchange(trace, {}); }

    GameObject& zone = GameObject::Create("zone");
    GameObject& ball = GameObject::Create("ball");
};

TEST_F(Trigger2DTest, EnterAndExitAreRaisedOnBothSidesOnceAsTheOverlapStartsAndEnds) {
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    // The contact limit for these default shapes is a distance of 1.0: at 0.9 they overlap, and at
    // exactly 1.0 they only touch.
    ball.GetTransform().SetPosition({0.9f, 0, 0});
    Step();
    EXPECT_THAT(Take(), ElementsAre("zone enter ball", "ball enter zone"));
    EXPECT_THAT(zone.GetComponent<Collider2D>()->TriggerContacts(), ElementsAre(ball.GetComponent<Collider2D>()));
    StepFrames(3);
    EXPECT_THAT(Take(), IsEmpty()) << "staying inside raises nothing";

    ball.GetTransform().SetPosition({1.0f, 0, 0});
    Step();
    EXPECT_THAT(Take(), ElementsAre("zone exit ball", "ball exit zone")) << "touching along an edge is not inside";
}

TEST_F(Trigger2DTest, NoEventsBetweenTwoSolidColliders) {
    // With the zone's trigger flag off, neither side is a trigger, so even a full overlap stays
    // silent.
    zone.GetComponent<BoxCollider2D>()->IsTrigger = false;
    ball.GetTransform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Trigger2DTest, DisablingOrDestroyingAColliderEndsItsContactsAtOnce) {
    ball.GetTransform().SetPosition({0, 0, 0});
    Step();
    Take();

    // There is no step before the expectation: the exits are raised inside the call itself.
    // Enabling the collider again does need a step before the enters appear.
    ball.GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("zone exit ball", "ball exit zone"));
    ball.GetComponent<CircleCollider2D>()->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("zone enter ball", "ball enter zone"));

    // The ball must not be used after this. Only the zone's recorder is told, and its contact list
    // must not keep the dead collider.
    Destroy(ball);
    EXPECT_THAT(Take(), ElementsAre("zone exit ball")) << "the destroyed side hears nothing";
    StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(zone.GetComponent<Collider2D>()->TriggerContacts(), IsEmpty());
}

} // namespace
