#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Quillmoor::Fablegrove::Trails {

// An object template a token takes its look from or shows where it lands.
using ObjectTemplate = std::shared_ptr<const Platform::Engine::GameObject>;
using SpritePtr = std::shared_ptr<const Platform::Render::Sprite>;
// Called as each token lands, beside its landing animation; the trail's token ends it.
using ItemLandedCallback = std::function<Platform::Tasks::Task<>(Platform::Tasks::CancellationToken)>;
// Called once, when the last token is done.
using AllItemsLandedCallback = std::function<void()>;

// The look of the tokens: a sprite, or an object template copied under each token.
using TrailLook = std::variant<SpritePtr, ObjectTemplate>;

// What one trail flies: how many tokens, from where to where (world points), in which look, and what
// happens as they land.
struct TrailArgs {
    TrailArgs() = default;
    TrailArgs(const TrailLook& look, std::int32_t amount, Platform::Engine::Vector3 from, Platform::Engine::Vector3 to,
              ItemLandedCallback doOnItemLandedAsync = {}, AllItemsLandedCallback doOnAllItemsLanded = {},
              Platform::Engine::Transform* underTransform = nullptr, ObjectTemplate landingAnimationTemplate = nullptr,
              float landingAnimationDuration = 0.f)
        : Amount(amount), From(from), To(to), UnderTransform(underTransform),
          LandingAnimationTemplate(std::move(landingAnimationTemplate)),
          LandingAnimationDuration(landingAnimationDuration), DoOnItemLandedAsync(std::move(doOnItemLandedAsync)),
          DoOnAllItemsLanded(std::move(doOnAllItemsLanded)) {
        if (const auto* sprite = std::get_if<SpritePtr>(&look)) {
            Sprite = *sprite;
        } else {
            Template = std::get<ObjectTemplate>(look);
        }
    }

    std::int32_t Amount = 0;
    Platform::Engine::Vector3 From;
    Platform::Engine::Vector3 To;
    // Every token flies under this parent when set.
    Platform::Engine::Ref<Platform::Engine::Transform> UnderTransform;
    ObjectTemplate LandingAnimationTemplate;
    // Seconds the landing animation stays.
    float LandingAnimationDuration = 0.f;
    ItemLandedCallback DoOnItemLandedAsync;
    AllItemsLandedCallback DoOnAllItemsLanded;
    // One of the two is set.
    SpritePtr Sprite;
    ObjectTemplate Template;
};

} // namespace Quillmoor::Fablegrove::Trails
