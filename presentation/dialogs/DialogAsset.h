#pragma once

#include "platform/assets/AssetReference.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

// Where a dialog's object template comes from; one of the three is set.
struct DialogAsset {
    DialogAsset() = default;
    explicit DialogAsset(Platform::Engine::GameObject& templateObject) : Template(&templateObject) {}
    explicit DialogAsset(Platform::Assets::AssetReference reference) : Reference(std::move(reference)) {}
    explicit DialogAsset(std::string address) : Address(std::move(address)) {}
    DialogAsset(Platform::Engine::Ref<Platform::Engine::GameObject> templateObject,
                std::optional<Platform::Assets::AssetReference> reference, std::optional<std::string> address)
        : Template(std::move(templateObject)), Reference(std::move(reference)), Address(std::move(address)) {}

    // A template already in memory; it is never released by the dialog.
    Platform::Engine::Ref<Platform::Engine::GameObject> Template;
    std::optional<Platform::Assets::AssetReference> Reference;
    std::optional<std::string> Address;
};

} // namespace Quillmoor::Fablegrove::Dialogs
