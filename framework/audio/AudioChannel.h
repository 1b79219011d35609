#pragma once

#include "platform/json/EnumNames.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Audio {

// A channel's name is also its mixer group's name, its exposed volume parameter's name and the suffix of
// its preferences key.
enum class AudioChannel : std::int32_t { Music = 0, Sfx = 1 };
FG_JSON_ENUM(AudioChannel, Music, Sfx)

} // namespace Quillmoor::Fablegrove::Audio
