#pragma once

#include "platform/assets/AssetReference.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <string>
#include <variant>

namespace Quillmoor::Fablegrove::Dialogs {

// Where a dialog's object template comes from: a template already in memory (never released by the
// dialog), an asset reference, or an asset address. An empty template, a reference without an address or
// an empty address leaves the dialog nothing to open.
using DialogAsset =
    std::variant<Platform::Engine::Ref<Platform::Engine::GameObject>, Platform::Assets::AssetReference, std::string>;

} // namespace Quillmoor::Fablegrove::Dialogs
