#pragma once

#include "platform/engine/Component.h"

namespace Platform::Engine {

class GameObject;

// Fades and locks a whole UI subtree at once. Groups multiply down the hierarchy until one that ignores
// its parents; the renderer and the input layer read the combined values below.
class CanvasGroup final : public ComponentT<CanvasGroup> {
public:
    float Alpha() const noexcept { return _alpha; }
    void SetAlpha(float alpha) noexcept { _alpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha); }
    bool Interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) noexcept { _interactable = value; }
    bool BlocksRaycasts() const noexcept { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const noexcept { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) noexcept { _ignoreParentGroups = value; }

    // The product of the alphas of the enabled groups on `object` and above it.
    static float CombinedAlpha(const GameObject& object);
    // False when an enabled group on `object` or above it says no.
    static bool CombinedInteractable(const GameObject& object);
    static bool CombinedBlocksRaycasts(const GameObject& object);

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Platform::Engine
