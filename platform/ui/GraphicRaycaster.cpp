/*
 * Finds the graphics of one canvas that lie under a screen point and lists them front to back.
 * Raycast settles the camera, the starting sorting order and whether a mask above already hides
 * the point; Walk then goes down the hierarchy depth first and collects hits, which are sorted and
 * appended to the caller's list. The depth counter runs parent before child and earlier sibling
 * before later, so a greater depth is nearer the front. Sorting order and mask state go down by
 * value, so one branch cannot change what its siblings see.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Graphic.h"
#include "platform/render/RectMask.h"
#include "platform/ui/ScreenGeometry.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

// The order a canvas is drawn at: its own when it sorts on its own, else that of the canvas it draws with.
int EffectiveSortingOrder(const Engine::Canvas& canvas) {
    // The search starts at the canvas itself and passes over disabled canvases. A nested canvas
    // that does not override, under an enabled root with order 5, gives 5.
    for (const Engine::Transform* current = &canvas.GetTransform(); current; current = current->Parent()) {
        auto* found = current->GetGameObject().GetComponent<Engine::Canvas>();
        if (!found || !found->IsEnabled()) {
            continue;
        }
        if (found->OverrideSorting() || found->IsRootCanvas()) {
            return found->SortingOrder();
        }
    }
    // Reached when no enabled canvas on the way up overrides sorting or is a root.
    return canvas.SortingOrder();
}

// Whether the screen point lies inside the mask's rectangle, less its padding, as the renderer clips.
bool InsideMask(const Render::RectMask& mask, const Engine::RectTransform& rect, Engine::Vector2 screen,
                const Engine::Camera* camera) {
    const Engine::Rect r = rect.GetRect();
    const Engine::Vector2 local = ScreenGeometry::ScreenPointToLocalPointInRectangle(rect, screen, camera);
    // The left and bottom edges are inside, the right and top edges are not: a mask from 0 to 100
    // with padding 10 admits x from 10 up to, but not including, 90. Padding of half the size or
    // more leaves nothing inside.
    return local.x >= r.XMin() + mask.Padding && local.x < r.XMax() - mask.Padding &&
           local.y >= r.YMin() + mask.Padding && local.y < r.YMax() - mask.Padding;
}

// Whether an enabled mask on this object hides the screen point from what lies below the object.
bool MaskHides(const Engine::GameObject& object, Engine::Vector2 screen, const Engine::Camera* camera) {
    auto* mask = object.GetComponent<Render::RectMask>();
    auto* rect = object.GetRectTransform();
    return mask && mask->IsEnabled() && rect && !InsideMask(*mask, *rect, screen, camera);
}

struct Walk {
    GraphicRaycaster* raycaster;
    const Engine::Camera* camera;
    Engine::Vector2 position;
    std::vector<RaycastResult> hits;
    int depth = 0;

    // Graphics are still counted below a mask that hides the point, so hierarchy depths stay the same
    // wherever the pointer is; they are only not hit.
    void Visit(Engine::GameObject& object, int sortingOrder, bool isRoot, bool masked = false) {
        // Leaves out the whole subtree, whose graphics then take no depth numbers.
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
            return;
        }
        // The starting object is exempt from these checks: it carries this very raycaster, so the
        // test for an own raycaster would end the walk at once.
        if (!isRoot) {
            if (auto* nested = object.GetComponent<Engine::Canvas>()) {
                if (!nested->IsEnabled()) {
                    return;
                }
                auto* own = object.GetComponent<GraphicRaycaster>();
                if (own && own->IsEnabled()) {
                    return;
                }
                if (nested->OverrideSorting()) {
                    sortingOrder = nested->SortingOrder();
                }
            }
        }
        for (auto* graphic : object.GetComponents<Render::Graphic>()) {
            if (!graphic->IsEnabled()) {
                continue;
            }
            // Every enabled graphic takes a number, even one that is not a raycast target. An
            // object with two target graphics can give two hits that differ only in depth.
            const int graphicDepth = depth++;
            if (graphic->RaycastTarget && !masked) {
                Test(object, sortingOrder, graphicDepth);
            }
        }
        // An object's mask clips what lies below it, not its own graphics.
        masked = masked || MaskHides(object, position, camera);
        auto& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            Visit(transform.GetChild(i).GetGameObject(), sortingOrder, false, masked);
        }
    }

    void Test(Engine::GameObject& object, int sortingOrder, int graphicDepth) {
        auto* rect = object.GetRectTransform();
        if (!rect) {
            return;
        }
        // The rectangle is tested by its four projected corners, not by its bounds, so a rotated
        // one is hit only where it really shows.
        const auto world = rect->GetWorldCorners();
        std::array<Engine::Vector2, 4> corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] = ScreenGeometry::WorldToScreenPoint(camera, world[i]);
        }
        if (!ScreenGeometry::ParallelogramContains(corners, position) ||
            !Engine::CanvasGroup::CombinedBlocksRaycasts(object)) {
            return;
        }
        RaycastResult hit;
        hit.HitObject = &object;
        hit.Module = raycaster;
        hit.Depth = graphicDepth;
        hit.SortingOrder = sortingOrder;
        hit.ScreenPosition = position;
        hit.WorldPosition = ScreenGeometry::ScreenPointToWorldPointInRectangle(*rect, position, camera);
        // This is the difference along z, not the length of the ray: a hit at z 10 seen from a
        // camera at z -5 has distance 15. Without a camera it is 0.
        hit.Distance = camera ? hit.WorldPosition.z - camera->GetTransform().Position().z : 0.f;
        hits.push_back(std::move(hit));
    }
};

// A nested canvas is clipped by the masks above it up to its root canvas, as it is drawn.
bool MaskedFromAbove(Engine::Canvas& canvas, Engine::Vector2 screen, const Engine::Camera* camera) {
    if (canvas.IsRootCanvas()) {
        return false;
    }
    const Engine::Transform* stop = &canvas.RootCanvas().GetTransform();
    // Begins at the parent because Visit handles the canvas object's own mask, which must not clip
    // that object's own graphics.
    for (const Engine::Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent()) {
        if (MaskHides(t->GetGameObject(), screen, camera)) {
            return true;
        }
        // Tested after MaskHides, so a mask on the root canvas's own object still counts.
        if (t == stop) {
            break;
        }
    }
    return false;
}

} // namespace

Engine::Camera* GraphicRaycaster::EventCamera() const {
    auto* canvas = GetComponent<Engine::Canvas>();
    if (!canvas) {
        return nullptr;
    }
    // A null camera makes the geometry work in plain screen pixels. Only world space falls back to
    // the main camera; a camera canvas with none assigned answers null, and Raycast goes on with
    // that.
    switch (canvas->GetRenderMode()) {
    case Engine::RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case Engine::RenderMode::ScreenSpaceCamera:
        return canvas->WorldCamera();
    case Engine::RenderMode::WorldSpace:
        return canvas->WorldCamera() ? canvas->WorldCamera() : Engine::Camera::Main();
    }
    return nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    auto* canvas = GetComponent<Engine::Canvas>();
    if (!IsActiveAndEnabled() || !canvas || !canvas->IsEnabled()) {
        return;
    }
    const auto* camera = EventCamera();
    // Without a camera, points of a world-space canvas have no place on the screen, so nothing can
    // be hit.
    if (canvas->GetRenderMode() == Engine::RenderMode::WorldSpace && !camera) {
        return;
    }
    Walk walk{this, camera, eventData.Position, {}};
    walk.Visit(GetGameObject(), EffectiveSortingOrder(*canvas), true, MaskedFromAbove(*canvas, walk.position, camera));
    // Hits given as order/depth 0/3, 2/1 and 0/7 come out as 2/1, 0/7, 0/3. Depth is unique within
    // one walk, so no two hits compare equal.
    std::stable_sort(walk.hits.begin(), walk.hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.SortingOrder != b.SortingOrder) {
            return a.SortingOrder > b.SortingOrder;
        }
        return a.Depth > b.Depth;
    });
    // The index counts this canvas's hits from 0, even when results already holds hits; those stay
    // in place ahead of the new ones.
    int index = 0;
    for (auto& hit : walk.hits) {
        hit.Index = index++;
        results.push_back(std::move(hit));
    }
}

} // namespace Platform::Ui
