#include "platform/ui/GraphicRaycaster.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Graphic.h"
#include "platform/ui/ScreenGeometry.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

// The order a canvas is drawn at: its own when it sorts on its own, else that of the canvas it draws with.
int EffectiveSortingOrder(const Engine::Canvas& canvas) {
    for (const Engine::Transform* current = &canvas.GetTransform(); current; current = current->Parent()) {
        auto* found = current->GetGameObject().GetComponent<Engine::Canvas>();
        if (!found || !found->IsEnabled()) {
            continue;
        }
        if (found->OverrideSorting() || found->IsRootCanvas()) {
            return found->SortingOrder();
        }
    }
    return canvas.SortingOrder();
}

struct Walk {
    GraphicRaycaster* raycaster;
    const Engine::Camera* camera;
    Engine::Vector2 position;
    std::vector<RaycastResult> hits;
    int depth = 0;

    void Visit(Engine::GameObject& object, int sortingOrder, bool isRoot) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
            return;
        }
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
            const int graphicDepth = depth++;
            if (graphic->RaycastTarget) {
                Test(object, sortingOrder, graphicDepth);
            }
        }
        auto& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            Visit(transform.GetChild(i).GetGameObject(), sortingOrder, false);
        }
    }

    void Test(Engine::GameObject& object, int sortingOrder, int graphicDepth) {
        auto* rect = object.GetRectTransform();
        if (!rect) {
            return;
        }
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
        hit.Distance = camera ? hit.WorldPosition.z - camera->GetTransform().Position().z : 0.f;
        hits.push_back(std::move(hit));
    }
};

} // namespace

Engine::Camera* GraphicRaycaster::EventCamera() const {
    auto* canvas = GetComponent<Engine::Canvas>();
    if (!canvas) {
        return nullptr;
    }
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
    if (canvas->GetRenderMode() == Engine::RenderMode::WorldSpace && !camera) {
        return;
    }
    Walk walk{this, camera, eventData.Position, {}};
    walk.Visit(GetGameObject(), EffectiveSortingOrder(*canvas), true);
    std::stable_sort(walk.hits.begin(), walk.hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.SortingOrder != b.SortingOrder) {
            return a.SortingOrder > b.SortingOrder;
        }
        return a.Depth > b.Depth;
    });
    int index = 0;
    for (auto& hit : walk.hits) {
        hit.Index = index++;
        results.push_back(std::move(hit));
    }
}

} // namespace Platform::Ui
