#pragma once

#include "platform/render/Graphic.h"

#include <memory>

namespace Quillmoor::Fablegrove::Common {

// Catches pointer events over its rectangle and draws nothing (an invisible hit area).
class NoRenderingGraphic final : public Platform::Engine::ComponentT<NoRenderingGraphic, Platform::Render::Graphic> {
public:
    std::shared_ptr<const Platform::Render::Sprite> DrawSprite() const override { return nullptr; }
    Platform::Engine::Color DrawColor() const override { return {0.f, 0.f, 0.f, 0.f}; }
};

} // namespace Quillmoor::Fablegrove::Common
