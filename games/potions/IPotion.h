#pragma once

#include "platform/engine/Math.h"

namespace Quillmoor::Fablegrove::Games::Potions {

// One kind of potion. Two layers hold the same potion when they are the same object.
class IPotion {
public:
    virtual ~IPotion() = default;

    // The potion's body.
    virtual Platform::Engine::Color PrimaryColor() const = 0;
    // The potion's surface: pouring streams and the colour line.
    virtual Platform::Engine::Color SecondaryColor() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
