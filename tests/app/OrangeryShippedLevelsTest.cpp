/*
 * Plays the shipped levels from start to end with a simulated basket, once steered every frame and
 * once left where it stands. The steered run asks for a target position from the live enemies and
 * flowers, holds the basket there and steps the game, until enough levels are won or the frame
 * limit is reached. Wins are never counted directly: the completed-level counter also rises on a
 * loss, so both tests subtract or compare the losses counted through the health subscription.
 */
#include "games/orangery/AEnemyView.h"
#include "games/orangery/FlowerView.h"
#include "tests/app/OrangeryFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Fablegrove::App::Testing {
namespace {

// The shipped rules, played by a careful player and by one who never moves.
class OrangeryShippedLevelsTest : public OrangeryFixture {
protected:
    // Where a careful player holds the basket: under the lowest flower that no falling wasp or spider
    // threatens, else as far from those as the field allows.
    float CarefulTarget() {
        const float basketY = Basket().Position().y;
        std::vector<float> danger;
        for (auto* enemy : Live<Orangery::AEnemyView>()) {
            const auto at = enemy->GetTransform().Position();
            // The window reaches from just below the basket to 5 units above it, so higher enemies
            // do not yet steer the choice.
            if (enemy->AnimationEnded && !enemy->IsCarriedAway() && at.y > basketY - 0.5f && at.y < basketY + 5.f) {
                danger.push_back(at.x);
            }
        }
        const auto safe = [&danger](float x) {
            // The comparison is strict: with danger at x = 2, a flower at 1 is rejected and one at
            // 0.5, exactly 1.5 away, is accepted.
            return std::none_of(danger.begin(), danger.end(), [x](float d) { return std::fabs(d - x) < 1.5f; });
        };
        std::vector<Orangery::FlowerView*> flowers;
        for (auto* flower : Live<Orangery::FlowerView>()) {
            if (flower->GetTransform().Parent() != &Basket() && flower->GetTransform().Position().y > basketY) {
                flowers.push_back(flower);
            }
        }
        std::sort(flowers.begin(), flowers.end(), [](auto* a, auto* b) {
            return a->GetTransform().Position().y < b->GetTransform().Position().y;
        });
        for (auto* flower : flowers) {
            if (safe(flower->GetTransform().Position().x)) {
                return flower->GetTransform().Position().x;
            }
        }
        float best = Basket().Position().x;
        // Starting below zero lets the first position always win, and ties keep the leftmost: a
        // single danger at 0 gives -4.5, since 4.5 is equally far. With no danger and no flower,
        // every distance is the float maximum and the answer is again -4.5.
        float bestDistance = -1.f;
        for (float x = -4.5f; x <= 4.5f; x += 0.5f) {
            float nearest = std::numeric_limits<float>::max();
            for (const float d : danger) {
                nearest = std::min(nearest, std::fabs(d - x));
            }
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = x;
            }
        }
        return best;
    }

    int losses = 0;
    Platform::Core::Subscription lost;
    void CountLosses() {
        // The handler counts a decrease as a loss when it leaves health at zero, so ordinary hits
        // add nothing.
        lost = model->HealthDecreased.Subscribe([this] { losses += model->Health() == 0 ? 1 : 0; });
    }
};

TEST_F(OrangeryShippedLevelsTest, ACarefulPlayerWinsEveryLevel) {
    Start();
    CountLosses();
    const int levels = model->MaxLevel();
    ASSERT_GE(levels, 3);
    bool shot = false;
    for (int frame = 0; frame < 60 * 60 * 4 && levelsCompleted - losses < levels; ++frame) {
        HoldAt(CarefulTarget());
        Step();
        if (!shot && model->CurrentLevel() == 2 && model->FlowerCount() >= 5) {
            Screenshot("orangery-level-2.png");
            shot = true;
        }
    }
    EXPECT_EQ(levelsCompleted - losses, levels) << "every level won";
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(model->CurrentLevel(), levels);
    EXPECT_TRUE(service->IsMaxLevel(model->CurrentLevel()));
    EXPECT_GT(model->Health(), 0);
}

TEST_F(OrangeryShippedLevelsTest, APlayerWhoNeverMovesLosesTheFirstLevel) {
    Start();
    CountLosses();
    for (int frame = 0; frame < 60 * 60 && losses == 0; ++frame) {
        Step();
    }
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(model->CurrentLevel(), 1);
    EXPECT_EQ(levelsCompleted, losses) << "nothing won";
}

} // namespace
} // namespace Fablegrove::App::Testing
