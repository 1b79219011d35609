/*
 * Checks how alpha, interactability and raycast blocking combine from the canvas groups above an
 * object, when a group ignores its parents and when it is disabled.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;

class CanvasGroupTest : public Platform::Testing::EngineTest {};

TEST_F(CanvasGroupTest, GroupsCombineDownTheTreeUntilOneIgnoresItsParents) {
    auto& screen = GameObject::Create<RectTransform>("screen");
    auto& outer = screen.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    outer.SetInteractable(false);
    auto& panel = GameObject::Create<RectTransform>("panel", screen);
    auto& inner = panel.AddComponent<CanvasGroup>();
    inner.SetAlpha(0.5f);
    auto& button = GameObject::Create<RectTransform>("button", panel);

    // The two alphas multiply: 0.5 * 0.5 = 0.25. One group that is not interactable is enough to
    // switch the button off.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(button), 0.25f);
    EXPECT_FALSE(CanvasGroup::CombinedInteractable(button));
    EXPECT_TRUE(CanvasGroup::CombinedBlocksRaycasts(button));

    inner.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(button), 0.5f);
    EXPECT_TRUE(CanvasGroup::CombinedInteractable(button));

    // Disabling the inner group also ends its cut-off from the parents. Alpha is 0.5 again, now
    // from the outer group, and the interactable check tells the two situations apart.
    inner.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(button), 0.5f) << "a disabled group counts for nothing";
    EXPECT_FALSE(CanvasGroup::CombinedInteractable(button));
}

} // namespace
