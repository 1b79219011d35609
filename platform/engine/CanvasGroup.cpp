/*
 * Combines the settings of nested canvas groups by walking from an object up to the top of its
 * tree. The three queries share that walk and differ in how they fold it: alphas multiply and
 * flags are and-ed, so with no enabled group the answers are 1 and true.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace Platform::Engine {

namespace {
// Calls `visit` for each enabled group from `object` upwards, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const Transform* current = &object.GetTransform(); current; current = current->Parent()) {
        for (auto* group : current->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) {
                continue;
            }
            visit(*group);
            // Tested after the visit, so the group that cuts off its parents still counts itself.
            // The return also skips later groups on the same object.
            if (group->IgnoreParentGroups()) {
                return;
            }
        }
    }
}
} // namespace

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float alpha = 1.f;
    // Nested alphas of 0.5 and 0.8 give 0.4.
    ForEachGroup(object, [&alpha](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::CombinedInteractable(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&result](const CanvasGroup& group) { result = result && group.Interactable(); });
    return result;
}

bool CanvasGroup::CombinedBlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&result](const CanvasGroup& group) { result = result && group.BlocksRaycasts(); });
    return result;
}

} // namespace Platform::Engine
