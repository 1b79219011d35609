/*
 * Puts a sprite, or none, on the dialog's first or second icon through one shared image helper,
 * which also receives an unset image as null.
 */
#include "presentation/dialogs/DialogIconView.h"

#include "framework/common/extensions/ImageExtensions.h"

namespace Quillmoor::Fablegrove::Dialogs {

void DialogIconView::SetIcon(SpritePtr sprite) {
    Common::ImageExtensions::SetSpriteSafe(IconImage.Get(), std::move(sprite), true);
}

void DialogIconView::SetSecondIcon(SpritePtr sprite) {
    Common::ImageExtensions::SetSpriteSafe(SecondIconImage.Get(), std::move(sprite), true);
}

} // namespace Quillmoor::Fablegrove::Dialogs
