/*
 * Raises an object's sorting order and layer, then restores them. Awake picks the canvas or,
 * failing that, the sorting group, and records the starting values, so it has to run before
 * Elevate. The _isElevated flag pairs each effective Elevate with one Ground.
 */
#include "framework/common/ui/ElevateView.h"

#include "framework/common/extensions/SceneObjectExtensions.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Common {

void ElevateView::Awake() {
    _canvas = GetComponent<Platform::Engine::Canvas>();
    if (_canvas) {
        _initialSortingOrder = _canvas->SortingOrder();
        _initialOverrideSorting = _canvas->OverrideSorting();
    } else {
        _sortingGroup = GetComponent<Platform::Engine::SortingGroup>();
        if (_sortingGroup) {
            _initialSortingOrder = _sortingGroup->SortingOrder();
        }
    }
    _initialLayer = GetGameObject().Layer();
}

void ElevateView::Elevate(int layer, int sortingOrder) {
    // A second call is dropped even with other values: after Elevate(3, 100), Elevate(4, 200)
    // leaves order 100 until Ground runs.
    if (_isElevated) {
        return;
    }
    _isElevated = true;
    if (_canvas) {
        if (_canvas->SortingOrder() != sortingOrder) {
            _canvas->SetOverrideSorting(true);
            _canvas->SetSortingOrder(sortingOrder);
        }
    } else if (_sortingGroup && _sortingGroup->SortingOrder() != sortingOrder) {
        _sortingGroup->SetSortingOrder(sortingOrder);
    }
    if (GetGameObject().Layer() != layer) {
        SceneObjectExtensions::SetLayerRecursive(GetGameObject(), layer);
    }
}

void ElevateView::Ground() {
    if (!_isElevated) {
        return;
    }
    _isElevated = false;
    if (_canvas) {
        // Goes back to the recorded flag, not to false, because the canvas may have overridden
        // sorting before it was raised.
        _canvas->SetOverrideSorting(_initialOverrideSorting);
        _canvas->SetSortingOrder(_initialSortingOrder);
    } else if (_sortingGroup && _sortingGroup->SortingOrder() != _initialSortingOrder) {
        _sortingGroup->SetSortingOrder(_initialSortingOrder);
    }
    // The layer is handled apart from sorting, so an object with neither canvas nor sorting group
    // still changes layer and returns.
    if (GetGameObject().Layer() != _initialLayer) {
        SceneObjectExtensions::SetLayerRecursive(GetGameObject(), _initialLayer);
    }
}

} // namespace Quillmoor::Fablegrove::Common
