#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SortingGroup.h"

namespace Quillmoor::Fablegrove::Common {

// Lifts its object above its neighbours for a while (a dragged merge item, a HUD counter receiving
// currency) and puts it back: through a canvas on the object (override sorting and order), else a sorting
// group on it, and the layer of the object and its descendants.
class ElevateView final : public Platform::Engine::ComponentT<ElevateView> {
public:
    ElevateView() = default;
    // The target layer and sorting order, set by whoever builds the view.
    ElevateView(int layer, int sortingOrder) : _layer(layer), _sortingOrder(sortingOrder) {}

    int Layer() const noexcept { return _layer; }
    int SortingOrder() const noexcept { return _sortingOrder; }
    bool IsElevated() const noexcept { return _isElevated; }

    void Elevate() { Elevate(_layer, _sortingOrder); }
    // Nothing when already elevated.
    void Elevate(int layer, int sortingOrder);
    // Back to the state remembered at creation; nothing when not elevated.
    void Ground();

protected:
    void Awake() override;

private:
    // A layer (LayerAttribute).
    int _layer = 0;
    int _sortingOrder = 0;
    bool _isElevated = false;
    Platform::Engine::Ref<Platform::Engine::Canvas> _canvas;
    Platform::Engine::Ref<Platform::Engine::SortingGroup> _sortingGroup;
    int _initialSortingOrder = 0;
    int _initialLayer = 0;
    bool _initialOverrideSorting = false;
};

} // namespace Quillmoor::Fablegrove::Common
