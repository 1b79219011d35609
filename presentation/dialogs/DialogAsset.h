#pragma once

#include "platform/assets/AssetReference.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Quillmoor::Fablegrove::Dialogs {

// Where a dialog's object template comes from: a template already in memory (never released by the
// dialog), an asset reference, or an asset address. An empty template, a reference without an address or
// an empty address leaves the dialog nothing to open.
using DialogAsset =
    std::variant<Platform::Engine::Ref<Platform::Engine::GameObject>, Platform::Assets::AssetReference, std::string>;

// A request that names no template: the one registered for its view type.
struct FromRegistration {};

// Where a request for a TView takes its template from: its registration unless it names a template view
// in memory, an asset reference or an address.
template <class TView>
using DialogSource =
    std::variant<FromRegistration, std::reference_wrapper<const TView>, Platform::Assets::AssetReference, std::string>;

// The template a source names; none for the registration.
template <class TView>
std::optional<DialogAsset> AssetOf(DialogSource<TView> source) {
    return std::visit(
        [](auto&& named) -> std::optional<DialogAsset> {
            using Named = std::decay_t<decltype(named)>;
            if constexpr (std::is_same_v<Named, FromRegistration>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Named, std::reference_wrapper<const TView>>) {
                return DialogAsset(named.get().GetGameObject());
            } else {
                return DialogAsset(std::move(named));
            }
        },
        std::move(source));
}

} // namespace Quillmoor::Fablegrove::Dialogs
