/*
 * Turns a pointer position into an ordered list of 2D collider hits. The screen point becomes one
 * world point, the colliders overlapping it are filtered and given a sorting order and a depth,
 * and a local list is sorted before it joins the caller's results.
 */
#include "platform/ui/Physics2DRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Collider2D.h"
#include "platform/ui/Physics2D.h"

#include <algorithm>

namespace Platform::Ui {

namespace {
// A group found through the parents wins over the object's own renderer. An object with neither
// sorts as 0.
int SortingOrderOf(const Engine::GameObject& object) {
    if (auto* group = object.GetComponentInParent<Engine::SortingGroup>()) {
        return group->SortingOrder();
    }
    if (auto* renderer = object.GetComponent<Render::SpriteRenderer>()) {
        return renderer->SortingOrder;
    }
    return 0;
}
} // namespace

Engine::Camera* Physics2DRaycaster::EventCamera() const {
    auto* own = GetComponent<Engine::Camera>();
    return own ? own : Engine::Camera::Main();
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    auto* camera = EventCamera();
    if (!IsActiveAndEnabled() || !camera) {
        return;
    }
    const Engine::Vector2 world = camera->ScreenToWorldPoint(Engine::Vector3(eventData.Position)).XY();
    // Distance is signed along z: with the eye at z -10, a collider at z 0 is 10 away and one at z
    // 5 is 15 away.
    const float eyeZ = camera->GetTransform().Position().z;
    std::vector<RaycastResult> hits;
    for (auto* collider : Physics2D::OverlapPointAll(world, EventMask & camera->CullingMask())) {
        if (collider->IsTrigger && !HitTriggers) {
            continue;
        }
        auto& object = collider->GetGameObject();
        RaycastResult hit;
        hit.HitObject = &object;
        hit.Module = this;
        hit.SortingOrder = SortingOrderOf(object);
        hit.ScreenPosition = eventData.Position;
        hit.WorldPosition = Engine::Vector3(world, collider->GetTransform().Position().z);
        hit.Distance = hit.WorldPosition.z - eyeZ;
        hits.push_back(std::move(hit));
    }
    // The sort is stable, so hits equal in order and distance keep the sequence of the overlap
    // query.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.SortingOrder != b.SortingOrder) {
            return a.SortingOrder > b.SortingOrder;
        }
        return a.Distance < b.Distance;
    });
    // Index counts this call's hits from 0, even when results already holds entries.
    int index = 0;
    for (auto& hit : hits) {
        hit.Index = index++;
        results.push_back(std::move(hit));
    }
}

} // namespace Platform::Ui
