#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"

#include <memory>

namespace Quillmoor::Fablegrove::Dialogs {

// The icons of a dialog template; an icon set to none is hidden.
class DialogIconView final : public Platform::Engine::ComponentT<DialogIconView> {
public:
    using SpritePtr = std::shared_ptr<const Platform::Render::Sprite>;

    // Set by whoever builds the dialog template (app/GameSetup.cpp for the game, fixtures in tests).
    Platform::Engine::Ref<Platform::Render::Image> IconImage;
    Platform::Engine::Ref<Platform::Render::Image> SecondIconImage;

    SpritePtr Icon() const { return IconImage ? IconImage->Sprite : nullptr; }
    void SetIcon(SpritePtr sprite);
    SpritePtr SecondIcon() const { return SecondIconImage ? SecondIconImage->Sprite : nullptr; }
    void SetSecondIcon(SpritePtr sprite);
};

} // namespace Quillmoor::Fablegrove::Dialogs
