#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform::Engine {

// Makes the renderers under this object sort as one unit, at this layer and order, among the other
// renderers of the scene.
class SortingGroup final : public ComponentT<SortingGroup> {
public:
    const std::string& SortingLayerName() const noexcept { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int SortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) noexcept { _sortingOrder = order; }

private:
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
};

} // namespace Platform::Engine
