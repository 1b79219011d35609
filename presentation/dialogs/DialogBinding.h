/*
 * Pairs a dialog view type with its template source, so that code holding only an IDialogBinding
 * can read both.
 */
#pragma once

#include "presentation/dialogs/IDialogBinding.h"

#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

template <class T>
class DialogBinding final : public IDialogBinding {
public:
    // Leaves the variant on its first alternative, an empty template reference, which gives
    // nothing to open.
    DialogBinding() = default;
    explicit DialogBinding(std::string address) : _asset(std::move(address)) {}
    explicit DialogBinding(Platform::Assets::AssetReference reference) : _asset(std::move(reference)) {}

    std::type_index Type() const override { return typeid(T); }
    const DialogAsset& Asset() const override { return _asset; }

private:
    DialogAsset _asset;
};

} // namespace Quillmoor::Fablegrove::Dialogs
